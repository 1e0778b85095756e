#include <gtest/gtest.h>

#include <cmath>

#include "scene/hole_map.h"
#include "scene/map_fixture.h"
#include "scene/wind.h"

namespace {

// Expected values worked out by hand from the five register values that
// follow each start state.
struct WindCase {
    uint16_t start;
    uint16_t end; // the fifth value
    float x, y, strength;
    int16_t k, index;
    float slope_x, slope_y;
};

TEST(Wind, DrawsFromKnownRegisterStates)
{
    const WindCase cases[] = {
        // 1557 3115 6231 12463 24926: both odd, strength 87/255, bit 3 set
        // in the fourth (k = 7) and fifth (index 3 | 6 + 1 = 8: j 2 turned round)
        {778, 24926, -0.0950375423f, -0.995473683f, 87 / 255.0f, 7, 8, 0.6062f, -0.35f},
        // 16384 0 1 3 7: x 0, y +1; bit 3 clear gives k = 9 - 3, index 7
        {8192, 7, 0.0f, 1.0f, 1 / 255.0f, 6, 7, 0.3f, -0.5196f},
        // 8193 16386 4 9 19: index 3 points straight across
        {4096, 19, -0.500091553f, 0.865972519f, 4 / 255.0f, 1, 3, -0.1f, 0.0f},
        // ... 16392 16: k 0 is a flat green whatever the index
        {5120, 16, -0.625099182f, 0.780545354f, 4 / 255.0f, 0, 0, 0.0f, 0.0f},
        // 24690 16613 458 917 1835: x positive, y negative
        {12345, 1835, 0.506988943f, -0.861952543f, 202 / 255.0f, 4, 4, -0.3464f, -0.2f},
    };
    for (const WindCase& c : cases) {
        reset_game_state();
        game.random_state = c.start;
        draw_wind_and_slope();
        EXPECT_EQ(game.random_state, c.end) << c.start;
        EXPECT_FLOAT_EQ(wind.x, c.x) << c.start;
        EXPECT_FLOAT_EQ(wind.y, c.y) << c.start;
        EXPECT_FLOAT_EQ(wind.strength, c.strength) << c.start;
        EXPECT_EQ(green_slope.k, c.k) << c.start;
        EXPECT_EQ(green_slope.index, c.index) << c.start;
        EXPECT_FLOAT_EQ(green_slope.x, c.slope_x) << c.start;
        EXPECT_FLOAT_EQ(green_slope.y, c.slope_y) << c.start;
    }
}

TEST(Wind, EveryStateGivesAUnitWindAndASlopeInRange)
{
    for (uint32_t s = 0; s < 0x7FFF; s += 7) {
        game.random_state = static_cast<uint16_t>(s);
        draw_wind_and_slope();
        ASSERT_NEAR(wind.x * wind.x + wind.y * wind.y, 1.0, 1e-6) << s;
        ASSERT_GE(wind.strength, 0.0f);
        ASSERT_LE(wind.strength, 1.0f);
        ASSERT_GE(green_slope.k, 0);
        ASSERT_LE(green_slope.k, 9);
        ASSERT_GE(green_slope.index, 0);
        ASSERT_LE(green_slope.index, 8);
        ASSERT_NEAR(std::sqrt(green_slope.x * green_slope.x + green_slope.y * green_slope.y),
                    green_slope.k / 10.0, 1e-3)
            << s;
    }
}

TEST(Wind, ChooseWindShowsThePreviewAndStartsTheHole)
{
    fresh_display();
    set_hole({0, 0}, {120, 4200}, {0, 120, 0, 4200});
    game.holed_out = 1;
    game.new_hole = 0;
    draw_on_hidden();
    choose_wind();
    EXPECT_EQ(game.holed_out, 0);
    EXPECT_EQ(game.new_hole, 1);
    EXPECT_EQ(game.random_state, 24926);
    EXPECT_EQ(page_state.draw_on_shown, 1);
    EXPECT_EQ(shown_pixel(0, 0), 2) << "the preview is drawn where it is seen";
    EXPECT_EQ(shown_pixel(tee_map.x, tee_map.y), 4);
    EXPECT_EQ(tee_to_pin_yards, 350);
}

} // namespace
