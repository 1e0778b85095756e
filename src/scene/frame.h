// What surrounds the 3-D view: sky, the dithered ground band, the horizon
// scenery of the tree kind, and the red frame with the swing-meter column.
#pragma once

#include <cstdint>

constexpr int16_t view_left = 64; // view window: columns 64..631
constexpr int16_t view_right = 632;
constexpr int16_t view_top = 35; // rows 35..347
constexpr int16_t view_bottom = 348;

// The one-time preparation of the screen for the game's views: the dither
// bytes, the page state, the view constants and the swing meter's arrow
// image. Everything that draws the views needs it (the game, the course tool,
// tests and benchmarks).
void prepare_views();

// Selects the hidden page and paints sky, ground band and backdrop on it.
void draw_view_background();
// Frame and meter column over the finished picture, then the meter arrow
// (reset to the zero line) and the status panel.
void draw_view_frame();
// Horizon scenery for the current tree kind; base_row is the horizon row.
void draw_backdrop(int16_t base_row);
// A flat inverted V of three whole bytes.
void draw_wave_mark(int16_t row, int16_t byte, uint8_t colour);
// One small palm silhouette (kind 0..3) in the block at (row, byte).
void draw_shore_palm(int16_t row, int16_t byte, int16_t kind);
