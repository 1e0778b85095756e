/*
 * Shifts the state left, keeps bits 0..14 and feeds in 1 exactly when bits 14 and 13 are equal.
 */
#include "core/random.h"

#include "core/game_state.h"

uint16_t lfsr15_next(uint16_t state)
{
    unsigned b14 = (state >> 14) & 1u;
    unsigned b13 = (state >> 13) & 1u;
    unsigned bit = (b14 == b13) ? 1u : 0u;
    return static_cast<uint16_t>(((static_cast<unsigned>(state) << 1) & 0x7FFEu) | bit);
}

void random_step()
{
    game.random_state = lfsr15_next(game.random_state);
}
