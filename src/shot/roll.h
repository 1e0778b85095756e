// The ball on the ground: the roll that ends every shot of the 3-D view (and
// is the whole shot of the putter there), and the putt of the green view.
// Both read the surface under the ball from the hole map's off-screen copy.
#pragma once

#include <cstdint>

#include "core/game_state.h"

// Surface codes: the map colours 0..15, and one for a point off the map.
constexpr int16_t surface_off_map = 16;
constexpr int16_t surface_water = 1;

// Continues the shot struck by fly_ball from its frame state: the ball rolls
// along the line it came in on until its roll is used up, it drops, or it
// runs into water or off the map; then sets landing_point, ball and
// holed_out.
void roll_ball();

// A putt in the green view towards the aim cursor: power is the squared
// power fraction reduced by the hook, club the club in hand.
void putt_ball(double power, int16_t club);

// The surface under a frame point of the current 3-D view.
int16_t surface_at(int16_t x, int16_t y);

// The surface under a hole point: the colour of the hole map there, or
// surface_off_map.
int16_t surface_at_hole(HolePoint p);

// The hole point a green-view screen position stands for.
HolePoint green_to_hole(double sx, double sy);

// 1 when a green-view screen point lies in the cup; wide widens it by one
// pixel on each side.
int in_green_cup(int16_t x, int16_t y, bool wide);
