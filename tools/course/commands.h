// The commands of golvantrix-course. Each takes the arguments after its own
// name and returns the exit status: 0 done, 1 a problem was found, 2 bad
// arguments.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

int command_build(int argc, char** argv);   // build SOURCE... -o DIR
int command_decode(int argc, char** argv);  // decode FILE
int command_check(int argc, char** argv);   // check FILE...
int command_preview(int argc, char** argv); // preview FILE... -o PNG
int command_view(int argc, char** argv);    // view FILE... [--from X,Y] [--to X,Y] ... -o PNG
int command_green(int argc, char** argv);   // green FILE... [--from X,Y] [--slope K,INDEX] -o PNG
int command_play(int argc, char** argv);    // play FILE... [--golfer KIND] [--balls N] ...

// The largest hole source read: far more than the shapes of any hole.
constexpr size_t hole_source_max = 1u << 20;

// Reads a whole regular file of at most limit bytes at a host path; 1 on
// success, 0 with the reason.
int read_host_file(const char* path, size_t limit, std::string* bytes, std::string* reason);

// Reads a hole file as the game would, within the game's size limit; 1 on
// success, 0 with the reason ("it is a folder", ...).
int read_hole_file(const char* path, std::string* bytes, std::string* reason);

// A path or a word from a file, safe to print: control bytes escaped.
std::string shown(const std::string& text);

// Text safe inside a JSON string: quotes, backslashes and control bytes
// escaped, every other byte as it is.
std::string json_text(const std::string& text);

// An output that is one of the inputs would lose it: says so on stderr,
// naming the first such input, and returns true.
bool output_is_an_input(const char* out, const std::vector<const char*>& inputs);
