// The game's only source of randomness: a 15-bit shift register stepped on
// every empty keyboard poll, so that the player's timing spreads the values.
// Inline: the pine crowns step it for every needle clump they may place.
#pragma once

#include <cstdint>

#include "core/game_state.h"

// One step of the register from a given state (x^15 + x^14 + 1, complemented).
inline uint16_t lfsr15_next(uint16_t state)
{
    unsigned b14 = (state >> 14) & 1u;
    unsigned b13 = (state >> 13) & 1u;
    unsigned bit = (b14 == b13) ? 1u : 0u;
    return static_cast<uint16_t>(((static_cast<unsigned>(state) << 1) & 0x7FFEu) | bit);
}

// Steps game.random_state once.
inline void random_step()
{
    game.random_state = lfsr15_next(game.random_state);
}
