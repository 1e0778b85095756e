// The turns of a hole around the shot loop: the view put up for the player
// about to play, and the hole closed after a turn. The main flow and the
// simulated golfer both play a hole through these.
#pragma once

#include <cstdint>

constexpr double green_view_distance = 150.0; // 12.5 yards: putting from here
constexpr int16_t stroke_limit = 9;           // strokes without holing out...
constexpr int16_t picked_up_score = 10;       // ...and the score they earn

// A hole has just been set up (choose_wind): the first turn never counts as
// played from the same place as the one before.
void start_hole_turns();
// Puts up the view for the player about to play: the green view within
// green_view_distance of the pin, else the 3-D view (the one the last shot
// was played from when the ball has not moved).
void show_turn_view();
// After a turn: the player's distance to the pin, and the hole closed when
// the ball dropped or the stroke limit was reached (scored 10, with the
// pick-up tune).
void close_turn();
