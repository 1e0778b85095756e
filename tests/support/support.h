// Helpers shared by the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/game_state.h"

// A region of DrawPage (or any page base) as text, one character per pixel
// ('0'..'9', 'a'..'f' for colours 10..15), for failure messages.
std::string page_region_text(uint16_t base, int x0, int y0, int width, int height);

// The glyph in the text cell at (row, byte) of the page at base, taking
// pixels of colour ink as its ink and any other colour as paper; -1 when no
// glyph matches. An untouched cell reads as the blank glyph.
int page_glyph(uint16_t base, int row, int byte, uint8_t ink);

// A whole file as bytes ("" when it cannot be read), and a file written
// whole from text.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);

// Folder for pictures and other files the tests write (created on demand).
std::string test_out_dir();

// Everything below dir (and dir itself) as text, one entry a line: path,
// type, size, permissions, modification time and a link's target, so that a
// test can tell that nothing but the paths it names was changed.
std::string tree_listing(const std::string& dir);

// Appends a polygon to the hole as the loader stores it; the corners must
// already turn the loader's way (positive cross product of the first three).
void add_polygon(std::initializer_list<HolePoint> corners, uint8_t colour);
