// The program's spine: start-up, the display check, and the game.
#pragma once

#include <cstdint>

// The one-time preparation of the screen after the opening: the dither
// bytes, the page state, the view constants and the swing meter's arrow
// image. Everything that draws the game's views needs it (the course tool,
// tests and benchmarks as well as the game).
void prepare_views();

// Runs the whole game; returns when it has ended (game.game_over set).
void game_main();

// Writes and reads back all sixteen colours at the first byte and at video
// offset 32767 of both pages. 0 when the card answered correctly, else 1.
int16_t check_display();
