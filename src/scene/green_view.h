// The close top view of the green, used within putting distance of the pin:
// always looking along +y, the pin at a fixed screen point, the slope of the
// green marked with arrowheads over the putting surface.
#pragma once

#include <cstdint>

#include "display/draw.h"

// The pin's screen point; across, 274 pixels stand for 150 hole units, down,
// one pixel for one unit. Hole y grows upwards on the screen.
constexpr int16_t green_pin_column = 344;
constexpr int16_t green_pin_row = 190;

// Polygons are cut to columns 64..632 and rows 35..348 as vertex coordinates.
constexpr int16_t green_clip_left = 64;
constexpr int16_t green_clip_right = 632;
constexpr int16_t green_clip_top = 35;
constexpr int16_t green_clip_bottom = 348;

ScreenPoint to_green_screen(int16_t x, int16_t y);

// Clips the ring in[0..n) to the window rectangle (bottom, left, right, top
// in that order); the result is in out[], its count returned. in[] is left
// as it was. out[] must hold max_polygon_points; a ring that would grow past
// max_polygon_points - 1 points (only a concave outline can) is cut short.
int16_t clip_to_window(const ScreenPoint* in, int16_t n, ScreenPoint* out);
ScreenPoint cut_bottom(ScreenPoint p, ScreenPoint q);
ScreenPoint cut_top(ScreenPoint p, ScreenPoint q);
ScreenPoint cut_left_edge(ScreenPoint p, ScreenPoint q);
ScreenPoint cut_right_edge(ScreenPoint p, ScreenPoint q);

// Marks the slope of the green over every colour 10 pixel tested on the grid
// of slope marks, on DrawPage; returns the number of marks drawn.
int16_t draw_slope_marks(int16_t k, int16_t index);

// Slope marks on the last green view painted.
extern int16_t slope_mark_count;

// Everything of the green view on the hidden page (ground, terrain, slope
// marks, cup, frame), without showing it; sets green_view, pin_screen and the
// slope the putt follows.
void paint_green_view();

// The green view: painted on the hidden page, then the continue prompt on the
// page still shown, a key, and the new page comes up.
void draw_green_view();
