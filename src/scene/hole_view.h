// The 3-D view of the hole from behind the ball: terrain, trees, pin and
// flag, frame and ball, and the values play reads back from it (the lie, the
// pin's place on screen, the visible trees).
#pragma once

#include <cstdint>

#include "display/draw.h"
#include "scene/camera.h"
#include "scene/trees.h"

// Terrain colours that mean something for the lie under the ball.
constexpr uint8_t colour_fairway = 2;
constexpr uint8_t colour_green = 10;
constexpr uint8_t colour_sand = 15;

extern ScreenPoint pin_screen; // column and base row of the pin
extern int16_t cup_half_width; // at least 1
extern float lie_penalty;      // 0, 5 or 10

// Draws the whole view on the hidden page for the ball in play; setup_camera
// must have been called for the current ball and aim.
void draw_hole_view();
// Cup, pole and flag of a projected pin; sets cup_half_width.
void draw_flag(PinMark pin);
// Reads the colour at ball_screen and sets lie_penalty and in_sand.
void read_lie();
