// The course designer's engine as the designer page calls it: a hole source
// or a hole file in, the built hole, its problems and its pictures out.
#pragma once

#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define DESIGNER_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define DESIGNER_EXPORT
#endif

extern "C" {
// A buffer of length bytes for the next input (a source or a hole file).
char* dz_input(int length);
// Builds and checks the input as a hole source: 1 when the hole has no
// errors and no problems. dz_result() then gives JSON: ok, errors and
// problems as [{line, message}] (lines of the source, 0 for the whole
// hole), course, hole, par, name, yards, polygons, slots, trees, drawable.
int dz_compile();
// Reads the input as a hole file of the course in dz_name() and the hole
// number given:
// 1 when the game's loader takes it (dz_source() is then a hole source of
// its polygons and trees), else 0 with {ok: 0, message} in dz_result().
int dz_open_hole_file(int number);
// A buffer of 32 bytes for the course name of dz_open_hole_file or the
// golfer's seed.
char* dz_name();
const char* dz_result();
const char* dz_source();
// The scrambled hole file of the last compile.
const char* dz_hole_bytes();
int dz_hole_length();
// Pictures of the last drawable hole, 640 x 350 RGBA, or null.
const uint8_t* dz_draw_map();
const char* dz_map_layout();
const uint8_t* dz_draw_view(int from_x, int from_y, int to_x, int to_y, int tree_kind);
const uint8_t* dz_draw_green(int from_x, int from_y, int slope_k, int slope_index);
// The simulated golfer on the hole of the last dz_compile (see designer.cpp).
void dz_play_start();
int dz_play_hole(int file_index, int kind, int setting, int balls);
const char* dz_played();
}
