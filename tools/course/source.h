// Readable hole sources: the course designer's shapes, cut into the convex
// polygons, trees, tee and pin of a plain hole file.
#pragma once

#include <string>
#include <vector>

struct HoleSource {
    std::string course; // course name, e.g. "tessary"
    int number = 0;     // hole number 1..18
    int par = 0;
    std::string title; // the hole's name on the scorecard
    std::string plain; // the hole file's lines before scrambling
    int polygons = 0;
    int trees = 0;
    // For each line of plain, the source line it came from, so that a
    // problem found in the built hole points at the item that made it.
    std::vector<int> line_origin;
    int tee_line = 0;
    int pin_line = 0;
};

// Reads and translates one source file. Returns 1 on success; on failure the
// messages (one per line, "file:line: message") are appended to errors.
int compile_source(const char* path, HoleSource* out, std::string* errors);

// The same for a source already in memory; name stands for the file in the
// messages.
int compile_source_text(const char* name, const std::string& bytes, HoleSource* out, std::string* errors);

// The scrambled form of plain hole text, ready to be written as a hole file.
std::string scramble_hole_text(const std::string& plain);

// The plain form of a hole file. Lines with characters that cannot be
// descrambled are listed in problems ("line N: ..."); those characters show
// as '?'. Returns the number of such lines.
int decode_hole_text(const std::string& scrambled, std::string* plain, std::string* problems);
