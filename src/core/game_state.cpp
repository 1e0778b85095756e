#include "core/game_state.h"

#include <cstring>

GameState game;

void reset_game_state()
{
    std::memset(&game, 0, sizeof game);
    game.sound_flags = sound_tree_tone | sound_strike_tone | sound_sunk_tune;
    game.meter_speed = 4;
    game.power_factor = 1.0f;
    game.pan_steps = 0;
    game.random_state = random_seed;
}

int16_t rating(int16_t setting)
{
    return static_cast<int16_t>(setting / 3 + setting % 3 + 1);
}

namespace {
// The state starts at its program-start values before main runs, as the game
// expects them from the first line on.
struct StartValues {
    StartValues()
    {
        reset_game_state();
    }
} start_values;
} // namespace
