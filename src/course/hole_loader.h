// Reading a hole file into the HoleModel.
//
// A hole file is scrambled text, one item per line (after descrambling):
//   b x y             the tee          h x y    the pin       t x y   a tree
//   p x0 y0 x1 y1 c   starts a polygon of colour c with its first two corners
//   p x y             the next corner (u is the same as p)
//   e x y             the last corner, closing the polygon
// Any failure sets game.game_over; the main flow then tries other holes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "course/hole_model.h"
#include "platform/files.h"

// Longest line, line end not counted. A longer line makes the file bad.
constexpr int hole_line_max = 79;
// Largest hole file read; a larger one cannot be opened as a hole.
constexpr size_t hole_file_max = 1u << 20;

// Why the last load stopped, and on which line (1 = first; 0 when the fault
// is not tied to a line). Kept for the course tool's reports.
enum HoleFault : int16_t {
    hole_fault_none = 0,
    hole_fault_open,         // neither file name could be read
    hole_fault_long_line,    // more than 79 characters before the line end
    hole_fault_undecodable,  // a character that does not descramble
    hole_fault_kind,         // first character not b, e, h, p, t or u
    hole_fault_in_polygon,   // a line other than p, u, e inside a polygon
    hole_fault_numbers,      // a t, p, u or e line without its numbers
    hole_fault_collinear,    // the first three corners lie on one line
    hole_fault_same_corners, // the first two corners are the same point
    hole_fault_no_polygon,   // an e line with no polygon under way
    hole_fault_capacity,     // more slots or corners than the store holds
    hole_fault_no_tee,
    hole_fault_no_pin,
};

struct HoleLoadStatus {
    int16_t fault;
    int32_t line;
    char path[file_path_max]; // the file load_hole read or tried last
};

extern HoleLoadStatus hole_load_status;

// A short description of a fault, for reports.
const char* hole_fault_text(int16_t fault);

// Loads the hole called name (e.g. "tessary.7"): looks for "tessary\tessary.7"
// and then "tessary.7" in the folder of the search that holds the course
// (course_search.h). Fills the HoleModel, puts the ball on the tee and the
// aim on the pin, clears this hole's strokes of every player and the green
// view. On failure game.game_over is 1.
void load_hole(const char* name);

// Parses a hole file already in memory, as load_hole does after reading it.
// Returns 1 when the hole is good, 0 when game.game_over was set.
int parse_hole(const char* data, size_t length);

// The plain character for scrambled character c; steps hole.scramble_position.
// Sets game.game_over and returns '?' when c cannot be decoded.
char descramble_char(char c);

// Adds a point to hole.bounds.
void extend_bounds(int16_t x, int16_t y);

// Empties the HoleModel: no trees, no polygons, empty bounds.
void clear_hole_model();

// Slot index of the header of polygon k (0-based, k < polygon_count), or -1.
int hole_polygon_header(int k);

// The complete polygons of the hole, walked in painting order: start with a
// zeroed cursor and call next_hole_polygon until it returns 0 (after the
// last polygon, or at a header that does not fit the store).
struct HolePolygon {
    int16_t corner_count;
    uint8_t colour;             // the low byte of the header's colour word
    const PolygonSlot* corners; // corner_count slots of x, y
};
struct PolygonCursor {
    int slot;
    int index;
};
int next_hole_polygon(PolygonCursor* cursor, HolePolygon* polygon);
