// The program's spine: start-up, the display check, and the game.
#pragma once

#include <cstdint>

// Runs the whole game; returns when it has ended (game.game_over set).
void game_main();

// Writes and reads back all sixteen colours at the first byte and at video
// offset 32767 of both pages. 0 when the card answered correctly, else 1.
int16_t check_display();
