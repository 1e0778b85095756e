// The program's spine: start-up, the display check, and the game.
#pragma once

#include <cstdint>

#include "turn/hole_turn.h"

// Runs the whole game; returns when it has ended (game.game_over set).
void game_main();

// The holes from current_hole on, until the eighteenth is done or the game
// ends.
void play_holes();
// The hole just loaded, turn by turn, until every player has holed out or
// been stopped at the stroke limit, or the game ends.
void play_hole();

// After the eighteenth hole: the game goes into the score file and the board
// is shown. A score file that cannot be written is said over the board and
// on stderr, and the run fails; an unreadable one kept aside is said on
// stderr.
void end_of_game();

// Writes and reads back all sixteen colours at the first byte and at video
// offset 32767 of both pages. 0 when the card answered correctly, else 1.
int16_t check_display();
