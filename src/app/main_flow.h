// The program's spine: start-up, the display check, and the game.
#pragma once

#include <cstdint>

constexpr double green_view_distance = 150.0; // 12.5 yards: putting from here
constexpr int16_t stroke_limit = 9;           // strokes without holing out...
constexpr int16_t picked_up_score = 10;       // ...and the score they earn

// Runs the whole game; returns when it has ended (game.game_over set).
void game_main();

// The holes from current_hole on, until the eighteenth is done or the game
// ends.
void play_holes();
// The hole just loaded, turn by turn, until every player has holed out or
// been stopped at the stroke limit, or the game ends.
void play_hole();
// Puts up the view for the player about to play: the green view within
// green_view_distance of the pin, else the 3-D view (the one the last shot
// was played from when the ball has not moved).
void show_turn_view();
// After a turn: the player's distance to the pin, and the hole closed when
// the ball dropped or the stroke limit was reached (scored 10, with the
// pick-up tune).
void close_turn();

// Writes and reads back all sixteen colours at the first byte and at video
// offset 32767 of both pages. 0 when the card answered correctly, else 1.
int16_t check_display();
