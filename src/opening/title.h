// The game's name in large block letters, laid over the opening scene.
#pragma once

#include <cstdint>

constexpr int16_t title_row = 160;
constexpr int16_t title_byte = 21;

// Draws "golvantrix" letter by letter from the left, a few ticks apart.
void draw_title();
// The same title drawn at once.
void draw_title_at_once();
