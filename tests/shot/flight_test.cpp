#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shot/shot_fixture.h"

namespace {

// Where a shot ends when everything past the first 300 units is water: the
// roll's first step (0.7 of the last flight speed) lands in it, so the
// landing point is the carry plus that one step, and the ball stays.
// The divisors the speaker was started with since the host was reset.
std::vector<uint16_t> tones()
{
    const TestSpeakerEvent* log = nullptr;
    std::vector<uint16_t> out;
    for (int i = 0, n = test_host_speaker_log(&log); i < n; ++i)
        if (log[i].divisor)
            out.push_back(log[i].divisor);
    return out;
}

struct Carry {
    const char* what;
    float R;
    WindState wind;
    double hook;
    double steps; // flight steps
    double speed; // forward units per step
    double lateral;
};

} // namespace

TEST(Flight, CarryByResolutionWindAndHook)
{
    const double u18 = 335.0 / 18;
    const double u12 = 335.0 / 12;
    // Sideways: cross wind and hook give a constant sideways acceleration
    // a = (strength * across + 3 h) u 0.44 / T, so after n steps the ball is
    // a n (n + 1) / 2 across, then rolls one step of 0.7 of its sideways
    // speed a n.
    auto lateral = [](double a, double n) { return a * n * (n + 1) / 2 + 0.7 * a * n; };
    const double T_hook = 18 * std::sqrt(80 * 375.0) * 2 / 40; // f_hook 0.75
    const Carry cases[] = {
        {"drive, fast machine", 18.0f, {0, 0, 0}, 0.0, 179, u18, 0.0},
        {"drive, slow machine", 12.0f, {0, 0, 0}, 0.0, 119, u12, 0.0},
        {"tail wind adds a fifth", 18.0f, {0, 1, 1}, 0.0, 179, 1.2 * u18, 0.0},
        {"head wind takes a fifth", 18.0f, {0, -1, 1}, 0.0, 179, 0.8 * u18, 0.0},
        {"cross wind: same carry", 18.0f, {1, 0, 1}, 0.0, 179, u18, lateral(u18 * 0.44 / 180, 179)},
        {"half wind counts half", 18.0f, {-1, 0, 0.5f}, 0.0, 179, u18, lateral(-0.5 * u18 * 0.44 / 180, 179)},
        {"slice: shorter, right",
         18.0f,
         {0, 0, 0},
         0.5,
         154,
         0.75 * u18,
         lateral(1.5 * 0.75 * u18 * 0.44 / T_hook, 154)},
        {"hook: shorter, left",
         18.0f,
         {0, 0, 0},
         -0.5,
         154,
         0.75 * u18,
         lateral(-1.5 * 0.75 * u18 * 0.44 / T_hook, 154)},
    };
    for (const Carry& c : cases) {
        shot_hole(colour_fairway);
        band(1300, 8000, 1);
        wind = c.wind;
        ready_view();
        speed_factor = c.R;
        fly_ball(1.0, c.hook, 0);

        const double y = 120 + (c.steps + 0.7) * c.speed;
        EXPECT_NEAR(landing_point.y, frame_origin_y + y, 1.5) << c.what;
        EXPECT_NEAR(landing_point.x, 1000 + c.lateral, 1.5) << c.what;
        EXPECT_EQ(in_water, 1) << c.what;
        EXPECT_EQ(game.ball.x, 1000) << c.what;
        EXPECT_EQ(game.ball.y, 1000) << c.what;
    }
}

TEST(Flight, FineAimDriftsTheWholeShot)
{
    // One marker step right (8 pixels on the horizon) moves a full shot
    // 4400 * 0.008 = 35.2 units beyond 3400 units to the aim, and
    // (D + 1000) * 0.008 nearer, spread evenly over the flight; the roll
    // adds 0.7 of one step's drift.
    struct Case {
        int16_t marker;
        int16_t pin_y;
        double per_unit_power;
    } cases[] = {{1, 6000, 35.2}, {-3, 6000, -105.6}, {2, 3000, 2 * 0.008 * 3000}};
    for (const Case& c : cases) {
        shot_hole(colour_fairway, c.pin_y);
        band(1300, 8000, 1);
        ready_view();
        fine_aim = c.marker;
        fly_ball(1.0, 0.0, 0);
        const double across = c.per_unit_power * (179 + 0.7) / 180;
        EXPECT_NEAR(landing_point.x, 1000 + across, 1.5) << c.marker << " " << c.pin_y;
    }
}

TEST(Flight, MissesLeaveTheBallWhereItLies)
{
    struct Case {
        double power;
        double hook;
        bool missed;
    } cases[] = {
        {1.0, 0.96, true},
        {1.0, -0.96, true},
        {1.0, 1.6, true},
        {1.0, 0.95, false},
        {1.0, -0.95, false},
        // A power tap at the zero line gives no flight time at all.
        {0.0, 0.0, true},
    };
    for (const Case& c : cases) {
        shot_hole(colour_fairway);
        ready_view();
        landing_point = HolePoint{1, 1};
        fly_ball(c.power, c.hook, 0);
        const bool stayed = game.ball.x == 1000 && game.ball.y == 1000;
        EXPECT_EQ(stayed, c.missed) << c.power << " " << c.hook;
        if (c.missed) {
            EXPECT_EQ(landing_point.x, 1000);
            EXPECT_EQ(landing_point.y, 1000);
        }
        EXPECT_EQ(game.holed_out, 0);
    }
}

TEST(Flight, TooLittlePowerToFlyOnlyRolls)
{
    // Flight time T = 180 sqrt(P) steps at R = 18; with N = trunc(T) <= 1 no
    // flight step is made. Every step of the ball on the fairway shows it
    // for two ticks, and the roll is 28 steps.
    struct Case {
        double T;
        uint32_t ticks;
    } cases[] = {{0.5, 56}, {1.5, 56}, {2.5, 58}, {3.5, 60}};
    for (const Case& c : cases) {
        shot_hole(colour_fairway);
        ready_view();
        const uint32_t before = test_host_ticks();
        fly_ball(std::pow(c.T / 180, 2), 0.0, 0);
        EXPECT_EQ(test_host_ticks() - before, c.ticks) << c.T;
    }
}

TEST(Flight, TreesTurnTheBallByTheRandomDraw)
{
    // A tree straight ahead 400 units from the view origin meets the ball
    // low in its climb; the draw r = 3, 4 or 5 sends it back.
    for (int r = 0; r < 8; ++r) {
        shot_hole(colour_fairway);
        add_tree(1000, 1280);
        ready_view();
        ASSERT_EQ(tree_slot_count, 1);
        const uint16_t state = state_before_bounce(r);
        game.random_state = state;
        fly_ball(1.0, 0.0, 0);
        const bool back = r >= 3 && r <= 5;
        EXPECT_EQ(game.ball.y < 1280, back) << "r " << r << " rests at " << game.ball.y;
        EXPECT_LT(game.ball.x, 1000) << "r " << r << ": knocked to the left";
        EXPECT_EQ(game.random_state, lfsr15_next(state)) << "one draw per strike";
        EXPECT_EQ(tree_cursor, -1);
    }
}

TEST(Flight, HighBallsAndNearerBallsMissTrees)
{
    struct Case {
        const char* what;
        int16_t x, y; // the tree
    } cases[] = {
        {"high over a tree mid-flight", 1000, 2600},
        {"beside the line", 1300, 1280},
    };
    for (const Case& c : cases) {
        shot_hole(colour_fairway);
        add_tree(c.x, c.y);
        add_tree(1000, 9000); // far beyond the shot, never reached
        ready_view();
        const uint16_t state = game.random_state;
        fly_ball(1.0, 0.0, 0);
        EXPECT_EQ(game.random_state, state) << c.what;
        EXPECT_EQ(game.ball.x, 1000) << c.what;
        EXPECT_GT(game.ball.y, 4000) << c.what;
    }
}

TEST(Flight, BallImageHiddenOnlyBehindATree)
{
    struct Case {
        const char* what;
        uint8_t at_ball, at_shadow;
        int16_t row, ground_row;
        bool drawn;
    } cases[] = {
        {"in the open", 2, 2, 100, 150, true},
        {"against a trunk, shadow on the grass", 7, 2, 100, 150, true},
        {"behind a tree", 7, 8, 100, 150, false},
        {"behind a tree, other shade", 8, 7, 100, 150, false},
        {"shadow below the page", 7, 7, 100, 400, true},
        {"too high for its background block", 2, 2, 2, 150, false},
    };
    for (const Case& c : cases) {
        shot_hole(colour_fairway);
        paint_page(c.at_shadow);
        draw_span(c.row, 290, 310, c.at_ball);
        save_under_ball(300, 200); // the ball's last place
        const std::string before = page_region_text(page_state.draw_base, 290, 0, 20, 200);
        clip_window = ClipWindow{0, 640, 0, 350};
        step_ball_image(LiftedPoint{300, c.row, c.ground_row}, 0);
        EXPECT_EQ(page_region_text(page_state.draw_base, 290, 0, 20, 200) != before, c.drawn) << c.what;
        // The next step puts the background back.
        step_ball_image(LiftedPoint{0, 0, 0}, 0);
        EXPECT_EQ(page_region_text(page_state.draw_base, 290, 0, 20, 200), before) << c.what;
    }
}

TEST(Flight, StrikeTreeAndMissSounds)
{
    // 320 Hz less 200 per unit of hook is divisor 1190000 / f; the click is
    // 9200; a tree 120 Hz.
    struct Case {
        const char* what;
        uint8_t options;
        double power, hook;
        bool tree;
        std::vector<uint16_t> heard;
    } cases[] = {
        {"straight", sound_strike_tone, 1.0, 0.0, false, {3718}},
        {"half a slice", sound_strike_tone, 1.0, 0.5, false, {5409}},
        {"half a hook", sound_strike_tone, 1.0, -0.5, false, {5409}},
        {"miss: tone, then click", sound_strike_tone, 1.0, 0.96, false, {9296, 9200}},
        {"far off: only the click", sound_strike_tone, 1.0, 1.6, false, {9200}},
        {"no power: click even with sound off", 0, 0.0, 0.0, false, {9200}},
        {"tree strike", sound_tree_tone, 1.0, 0.0, true, {9916}},
        {"tree strike, tree tone off", sound_strike_tone, 1.0, 0.0, true, {3718}},
    };
    for (const Case& c : cases) {
        shot_hole(colour_fairway);
        if (c.tree)
            add_tree(1000, 1280);
        ready_view();
        game.random_state = state_before_bounce(0);
        game.sound_flags = c.options;
        test_host_reset();
        fly_ball(c.power, c.hook, 0);
        EXPECT_EQ(tones(), c.heard) << c.what;
    }
}
