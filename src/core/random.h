// The game's only source of randomness: a 15-bit shift register stepped on
// every empty keyboard poll, so that the player's timing spreads the values.
#pragma once

#include <cstdint>

// One step of the register from a given state (x^15 + x^14 + 1, complemented).
uint16_t lfsr15_next(uint16_t state);

// Steps game.random_state once.
void random_step();
