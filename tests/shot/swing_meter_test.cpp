#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/frame.h"
#include "scene/view_fixture.h"
#include "shot/aim.h"
#include "shot/meter.h"
#include "sound/tones.h"

namespace {

const char* const arrow_rows = "\n4ee44444\n4eeee444\n4eeeeee4\n4eeee444\n4ee44444";

// The game screen with the meter at rest and the aim marker on the shown
// page, then a swing played by the keys of a script (times in ticks from the
// first tap). The swing takes the marker away.
SwingResult swing(int16_t speed, float window, const char* keys)
{
    fresh_view();
    draw_on_shown();
    draw_view_frame();
    for (int16_t y = 96; y < 105; ++y)
        draw_span(y, 336, 352, static_cast<uint8_t>(2 + y % 8));
    const std::string unmarked = page_region_text(page_state.show_start, 336, 96, 16, 9);
    save_under_marker(344, 100);
    draw_aim_marker(344, 100);
    EXPECT_NE(page_region_text(page_state.show_start, 336, 96, 16, 9), unmarked);
    game.meter_speed = speed;
    hook_window = window;
    EXPECT_TRUE(test_host_load_script(keys)) << test_host_error();
    const SwingResult r = run_swing_meter();
    EXPECT_EQ(page_region_text(page_state.show_start, 336, 96, 16, 9), unmarked) << keys;
    return r;
}

// The 5 rows of the arrow column whose middle row is row.
std::string arrow_at(int row)
{
    return page_region_text(page_state.show_start, 8, row - 2, 8, 5);
}

// Ticks (whole, from the swing's start) at which the speaker clicked.
std::string clicks()
{
    const TestSpeakerEvent* log = nullptr;
    const int n = test_host_speaker_log(&log);
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (log[i].divisor == click_divisor)
            s += std::to_string(log[i].units / 64) + " ";
        else if (log[i].divisor != 0)
            s += "other ";
    }
    return s;
}

} // namespace

TEST(SwingMeter, PowerTapAndItsMark)
{
    struct Case {
        int16_t speed;
        const char* keys;
        int16_t position; // where the arrow was tapped
        float fraction;
        double power;    // the square, at power factor 1
        int16_t hook_at; // where the arrow is at the second key
    } cases[] = {
        // Typed before the arrow moves: nothing is discarded, power 0.
        {2, "at 0 Space at 10 Space", 0, 0.0f, 0.0, -25},
        {2, "at 60 Space at 70 Space", 120, 0.6f, 0.36, 95},
        {2, "at 77 Space at 80 Space", 154, 0.77f, 0.5929, 143},
        {2, "at 100 Space at 110 Space", 200, 1.0f, 1.0, 175},
        {4, "at 50 Space at 60 Space", 200, 1.0f, 1.0, 155},
        // A medium bar steps past full power.
        {3, "at 66 Space at 70 Space", 198, 0.99f, 0.9801, 181},
        {3, "at 67 Space at 70 Space", 201, 0.97f, 0.9409, 187},
        {2, "at 105 Space at 110 Space", 210, 0.7f, 0.49, 195},
        {4, "at 58 Space at 60 Space", 232, 0.04f, 0.0016, 219},
        // Past 233 1/3 the fraction turns negative; squared, a dribble.
        {2, "at 117 Space at 120 Space", 234, -0.02f, 0.0004, 223},
        // Other keys do not tap.
        {2, "at 20 x at 30 Left at 60 Space at 70 Space", 120, 0.6f, 0.36, 95},
    };
    for (const Case& c : cases) {
        const SwingResult r = swing(c.speed, 60.0f, c.keys);
        EXPECT_EQ(r.missed, 0) << c.keys;
        EXPECT_FLOAT_EQ(r.power_fraction, c.fraction) << c.keys;
        EXPECT_NEAR(stroke_power(r), c.power, 1e-6) << c.keys;
        EXPECT_EQ(swing_meter.position, c.hook_at) << c.keys;
        // The arrow left at the tap marks the power: its point at row
        // 274 - position (274 the zero line, 74 full power, 120 at 154).
        EXPECT_EQ(arrow_at(274 - c.position), arrow_rows) << c.keys;
        EXPECT_EQ(clicks(), "") << c.keys;
    }
}

TEST(SwingMeter, HookTap)
{
    struct Case {
        int16_t speed;
        float window;
        const char* keys;
        int16_t position; // where the hook was tapped
    } cases[] = {
        // After the power tap the arrow jumps 5 down, then falls by the speed.
        {2, 60.0f, "at 100 Space at 101 Space", 193},
        {2, 60.0f, "at 100 Space at 198 Space", -1},
        {3, 45.0f, "at 67 Space at 132 Space", 1},
        {4, 60.0f, "at 50 Space at 113 Space", -57},
        {2, 60.0f, "at 100 Space at 224 Space", -53},
        // A narrow window (poor lie, high level): a tap 21 below the zero
        // line is a hook beyond 0.95, which the flight counts as a miss.
        {2, 20.0f, "at 100 Space at 208 Space", -21},
    };
    for (const Case& c : cases) {
        const SwingResult r = swing(c.speed, c.window, c.keys);
        EXPECT_EQ(r.missed, 0) << c.keys;
        EXPECT_EQ(swing_meter.position, c.position) << c.keys;
        EXPECT_FLOAT_EQ(r.hook, static_cast<float>(c.position / static_cast<double>(c.window))) << c.keys;
        // The arrow stays where the hook was tapped.
        EXPECT_EQ(arrow_at(274 - c.position), arrow_rows) << c.keys;
    }

    // In the green view the hook costs power instead of curving the ball.
    struct Putt {
        float fraction;
        float hook;
        double power;
    } putts[] = {{1.0f, 0.0f, 1.0}, {0.5f, 1.0f, 0.15}, {0.5f, -1.0f, 0.15}, {1.0f, -2.5f, 0.0}};
    for (const Putt& p : putts) {
        game.green_view = 1;
        game.power_factor = 0.8f;
        EXPECT_NEAR(stroke_power(SwingResult{0, p.fraction, p.hook}), p.power, 1e-7) << p.hook;
    }
    game.green_view = 0;
    EXPECT_NEAR(stroke_power(SwingResult{0, 1.0f, 0.5f}), 0.8, 1e-7);
}

TEST(SwingMeter, OverswingMissesWithTwoClicks)
{
    // No power tap: the arrow tops out at 234 + speed, clicks, falls back to
    // the zero line and clicks again. Keys after the miss change nothing,
    // and the idle polls of the meter never step the random generator.
    struct Case {
        int16_t speed;
        const char* keys;
        int16_t top;
        const char* clicks;
        uint32_t ticks;
    } cases[] = {
        {2, "", 236, "118 241 ", 246},
        {2, "at 30 x at 150 Space at 160 Space at 200 Space", 236, "118 241 ", 246},
        {3, "", 237, "79 163 ", 168},
        {4, "", 236, "59 123 ", 128},
    };
    for (const Case& c : cases) {
        fresh_view();
        const uint16_t random_before = game.random_state;
        const SwingResult r = swing(c.speed, 60.0f, c.keys);
        EXPECT_EQ(game.random_state, random_before) << c.keys;
        EXPECT_EQ(r.missed, 1) << c.keys;
        EXPECT_EQ(swing_meter.position, 0) << c.keys;
        EXPECT_EQ(clicks(), c.clicks) << c.speed << " " << c.keys;
        EXPECT_EQ(test_host_ticks(), c.ticks) << c.speed << " " << c.keys;
        EXPECT_EQ(arrow_at(274), arrow_rows) << c.keys;
        EXPECT_EQ(arrow_at(274 - c.top), "\n44444444\n44444444\n44444444\n44444444\n44444444") << c.keys;
    }
}

TEST(SwingMeter, LateHookTapMissesWithOneClick)
{
    struct Case {
        int16_t speed;
        const char* keys;
        int16_t bottom; // at most -54 - speed
        const char* clicks;
    } cases[] = {
        {2, "at 100 Space", -55, "225 "},
        {4, "at 50 Space", -57, "113 "},
        {3, "at 67 Space", -56, "151 "},
        // A tap after the miss is ignored.
        {2, "at 100 Space at 226 Space", -55, "225 "},
    };
    for (const Case& c : cases) {
        const SwingResult r = swing(c.speed, 60.0f, c.keys);
        EXPECT_EQ(r.missed, 1) << c.keys;
        EXPECT_EQ(swing_meter.position, c.bottom) << c.keys;
        EXPECT_GE(swing_meter.position, -54 - c.speed) << c.keys;
        EXPECT_EQ(clicks(), c.clicks) << c.keys;
        EXPECT_EQ(arrow_at(274 - c.bottom), arrow_rows) << c.keys;
    }

    // The miss outlives the frame's reset of the meter (the swing
    // demonstration reads it), and the next swing starts afresh.
    draw_view_frame();
    EXPECT_EQ(swing_meter.missed, 1);
    EXPECT_EQ(swing_meter.position, 0);
    EXPECT_EQ(swing_meter.rising, 1);
    test_host_load_script("at 100 Space at 101 Space");
    EXPECT_EQ(run_swing_meter().missed, 0);
}

TEST(SwingMeter, StepAtTheEndsOfTravel)
{
    struct Case {
        int16_t rising, missed, position, speed;
        int16_t after; // position after the step
        int16_t rising_after, active_after;
        const char* clicks;
    } cases[] = {
        {1, 0, 234, 2, 236, 1, 1, ""},   {1, 0, 235, 2, 235, 0, 1, "0 "}, // overswing: turns to fall, missed
        {0, 0, 1, 3, -2, 0, 1, ""},      {0, 0, -54, 1, -55, 0, 1, ""},
        {0, 0, -55, 1, -55, 0, 0, "0 "},                              // too late
        {0, 1, 2, 2, 0, 0, 1, ""},       {0, 1, 0, 2, 0, 0, 0, "0 "}, // back at the zero line after a miss
    };
    for (const Case& c : cases) {
        fresh_view();
        game.meter_speed = c.speed;
        swing_meter.rising = c.rising;
        swing_meter.missed = c.missed;
        swing_meter.position = c.position;
        swing_meter.swing_active = 1;
        meter_step();
        const int16_t missed_after = c.missed || c.clicks[0];
        EXPECT_EQ(swing_meter.position, c.after) << c.position;
        EXPECT_EQ(swing_meter.rising, c.rising_after) << c.position;
        EXPECT_EQ(swing_meter.swing_active, c.active_after) << c.position;
        EXPECT_EQ(swing_meter.missed, missed_after) << c.position;
        EXPECT_EQ(clicks(), c.clicks) << c.position;
        EXPECT_EQ(test_host_ticks(), c.clicks[0] ? 4u : 0u) << c.position;
    }
}
