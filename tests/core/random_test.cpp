/*
 * Tests the game's 15-bit pseudo-random generator: its first steps from the seed set by
 * reset_game_state and its full period. It also checks the start values of a fresh game state and
 * the rating of each setting.
 */
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/random.h"

TEST(Random, FirstStepsFromTheSeed)
{
    reset_game_state();
    // Each value doubles the last within 15 bits and adds one low bit. For example, 24926 * 2 =
    // 49852, minus 32768 is 17084, plus 1 gives 17085.
    const uint16_t expected[] = {1557, 3115, 6231, 12463, 24926, 17085, 1402, 2805};
    for (uint16_t e : expected) {
        random_step();
        EXPECT_EQ(game.random_state, e);
    }
}

TEST(Random, FixedPointsAndPeriod)
{
    // Zero steps to 1 and 0x7FFF steps to itself. From 778 the state must stay under 0x8000 and
    // return to 778 after exactly 32767 steps, never sooner.
    EXPECT_EQ(lfsr15_next(0), 1);
    EXPECT_EQ(lfsr15_next(0x7FFF), 0x7FFF);
    uint16_t s = 778;
    for (int i = 0; i < 32767; ++i) {
        s = lfsr15_next(s);
        ASSERT_EQ(s & 0x8000, 0);
        if (i < 32766) {
            ASSERT_NE(s, 778) << "period shorter than 32767 at step " << i;
        }
    }
    EXPECT_EQ(s, 778);
}

TEST(GameState, StartValuesAndRating)
{
    game.player_count = 5;
    game.random_state = 3;
    reset_game_state();
    EXPECT_EQ(game.player_count, 0);
    EXPECT_EQ(game.random_state, 778);
    EXPECT_EQ(game.sound_flags, 7);
    EXPECT_EQ(game.meter_speed, 4);
    EXPECT_FLOAT_EQ(game.power_factor, 1.0f);
    // The ratings follow 1 + s / 3 + s % 3; for example, setting 8 gives 1 + 2 + 2 = 5.
    const int16_t ratings[9] = {1, 2, 3, 2, 3, 4, 3, 4, 5};
    for (int16_t s = 0; s < 9; ++s)
        EXPECT_EQ(rating(s), ratings[s]) << "setting " << s;
}
