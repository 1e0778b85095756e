// The hole seen from above: the preview at the start of every hole, its
// off-screen copy that tells the ball which surface it lies on, and the
// overhead view with each player's shots drawn over that copy.
#pragma once

#include <cstdint>

#include "display/draw.h"

// How hole points land on the map. The map turns the hole a quarter turn:
// hole y runs across the screen and hole x down it.
struct HoleMapLayout {
    int16_t origin_col;    // screen column of hole y = min_y
    int16_t origin_row;    // screen row of hole x = min_x
    int16_t units_per_col; // hole units per column (along y)
    int16_t units_per_row; // hole units per row (along x)
};

// The map window: columns 160..479 (bytes 20..59), rows 85..259.
constexpr int16_t map_first_byte = 20;
constexpr int16_t map_width_bytes = 40;
constexpr int16_t map_first_row = 85;
constexpr int16_t map_rows = 175;

// Off-screen copy of the map window, 175 rows of 40 bytes in all four
// planes: window row 85 + r, byte 20 + c is kept at map_image + 40 r + c.
constexpr uint16_t map_image = 56032;

extern HoleMapLayout map_layout;
extern ScreenPoint tee_map;      // the tee on the map
extern int16_t tee_to_pin_yards; // straight tee-to-pin length, whole yards

// Units per column and per row from the hole's bounds.
void set_map_scale();

// A hole point as a map screen point (x = column, y = row).
ScreenPoint to_map(int16_t x, int16_t y);

// Paints everything outside the map window green on DrawPage.
void draw_map_frame();

// The preview of a new hole on DrawPage with its length in yards; sets the
// layout and saves map_image.
void draw_hole_preview();

// The overhead view on DrawPage: the saved map, the last shooter's track,
// every player's ball and the landing marker.
void draw_hole_map();

// The overhead view drawn on the hidden page and shown.
void show_hole_map();
