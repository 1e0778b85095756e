// Aiming: the fine aim marker on the horizon of the 3-D view, the pans that
// turn the whole view about the ball, and the aim cursor of the green view.
#pragma once

#include <cstdint>

#include "display/draw.h"

// The marker of the 3-D view: 8 pixels a step, 24 steps either way of the
// centre; one step further turns the view instead.
constexpr int16_t fine_aim_limit = 24;
constexpr int16_t marker_column = 344;
constexpr int16_t marker_row = 100;
// Where the aim cursor of the green view starts: the cup.
constexpr int16_t cursor_start_x = 344;
constexpr int16_t cursor_start_y = 190;
// Below this distance a pan has no angle to turn by.
constexpr double pan_min_distance = 20.0;

// The background under the marker: 2 bytes of each of its 5 rows, off-screen
// in all four planes.
constexpr uint16_t marker_save_area = 65525;

extern int16_t fine_aim;       // -24..24, 0 at the start of every turn
extern ScreenPoint aim_cursor; // the green view's aim, in screen pixels

// Left and right: in the green view the cursor moves one pixel; in the 3-D
// view the marker moves one step, and one step past the end pans the view.
// 0 when a pan was refused (too close to the aim to turn); nothing changed.
int16_t aim_left();
int16_t aim_right();
// Up and down move the green view's cursor one pixel.
void aim_up();
void aim_down();

// The marker moved to where the aim now is, on the page being drawn; in the
// green view the ball is drawn again, since the cursor may have crossed it.
void update_aim_marker();

// Turns aim about ball by one pan step, direction +1 right or -1 left,
// keeping its distance. 0 (and aim unchanged) when the aim is nearer than
// pan_min_distance.
int16_t pan_view(double direction);

// The new view after a pan, drawn behind "panning in progress" and shown;
// the distance figure is the one shown before the pan.
void redraw_after_pan();

void save_under_marker(int16_t x, int16_t y);
void restore_under_marker();
void draw_aim_marker(int16_t x, int16_t y);
