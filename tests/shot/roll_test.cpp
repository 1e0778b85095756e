#include <gtest/gtest.h>

#include "shot/shot_fixture.h"

namespace {

// Rolls the ball from frame depth y straight ahead at speed per step (the
// roll takes 0.7 of the speed it is handed).
void roll_from(float y, float speed, int16_t club = 0, float drift = 0.0f)
{
    ball_in_play = BallInPlay{0.0f, y, speed / 0.7f, 0.0f, drift, club, 0, 0};
    tree_cursor = static_cast<int16_t>(tree_slot_count - 1);
    in_water = 0;
    game.holed_out = 0;
    roll_ball();
}

// The green view of the shot hole with the ball at a screen point and the
// aim cursor at another.
void on_green(ScreenPoint ball, ScreenPoint cursor)
{
    draw_hole_preview();
    paint_green_view();
    game.ball_screen_x = ball.x;
    game.ball_screen_y = ball.y;
    game.ball = green_to_hole(ball.x, ball.y);
    save_under_ball(ball.x, ball.y);
    draw_ball(ball.x, ball.y, 0);
    aim_cursor = cursor;
    game.holed_out = 0;
}

} // namespace

TEST(Roll, LengthBySurface)
{
    // 28 steps for the driver; sand uses three of them a step, anything that
    // is not fairway or green two.
    struct Case {
        uint8_t colour;
        int steps;
    } cases[] = {{colour_fairway, 28}, {colour_green, 28}, {colour_sand, 10}, {6, 14}, {4, 14}, {13, 14}};
    for (const Case& c : cases) {
        shot_hole(c.colour);
        ready_view();
        roll_from(1000, 7);
        EXPECT_NEAR(game.ball.y, frame_origin_y + 1000 + 7 * c.steps, 1) << int(c.colour);
        EXPECT_EQ(game.ball.x, 1000);
        EXPECT_EQ(landing_point.y, game.ball.y);
    }
    // Each club rolls 28 - 2c steps on the fairway.
    for (int16_t c = 0; c < 10; ++c) {
        shot_hole(colour_fairway);
        ready_view();
        roll_from(1000, 7, c);
        EXPECT_NEAR(game.ball.y, frame_origin_y + 1000 + 7 * (28 - 2 * c), 1) << c;
    }
}

TEST(Roll, FineAimDriftJoinsTheSidewaysSpeedOnce)
{
    shot_hole(colour_fairway);
    ready_view();
    roll_from(1000, 7, 0, 1.0f);
    EXPECT_NEAR(ball_in_play.x, 28 * 0.7, 1e-3);
}

TEST(Roll, DriveIntoABunkerStopsAfterAThird)
{
    // A full drive flies to about 3451; without the bunker it rolls 28 steps
    // of 0.7 * 335/18, in it ten.
    const double step = 0.7 * 335.0 / 18;
    struct Case {
        bool bunker;
        int steps;
    } cases[] = {{false, 28}, {true, 10}};
    for (const Case& c : cases) {
        shot_hole(colour_fairway);
        if (c.bunker)
            band(4200, 5000, colour_sand);
        ready_view();
        fly_ball(1.0, 0.0, 0);
        EXPECT_NEAR(game.ball.y, frame_origin_y + 120 + 179 * 335.0 / 18 + c.steps * step, 1.5) << c.bunker;
    }
}

TEST(Roll, BlackGroundKeepsAMovingBallRolling)
{
    // Colour 0 from 1800 to 2400: a moving ball goes on across it to the
    // first step beyond (the map holds 26 units a column); a ball slower than
    // 0.1 a step stops when its steps are used up.
    struct Case {
        float speed;
        double low, high;
    } cases[] = {{7.0f, 2400 - 26, 2400 + 26 + 7}, {0.05f, 1881, 1882}};
    for (const Case& c : cases) {
        shot_hole(colour_fairway);
        band(1800, 2400, 0);
        ready_view();
        roll_from(1000, c.speed);
        EXPECT_GE(game.ball.y, c.low) << c.speed;
        EXPECT_LE(game.ball.y, c.high) << c.speed;
    }
}

TEST(Roll, WaterAndOutOfBoundsReplayFromTheSamePlace)
{
    struct Case {
        const char* what;
        float from, speed;
        int16_t water_from;
        double low, high; // where the landing point is recorded
        bool water, out;
    } cases[] = {
        {"into the lake", 1000, 7, 2000, 2000 - 26, 2000 + 26 + 7, true, false},
        {"off the end of the map", 7100, 20, 0, 8164 - 26, 8164 + 26 + 20, false, true},
    };
    for (const Case& c : cases) {
        shot_hole(colour_fairway);
        if (c.water_from)
            band(c.water_from, 8000, 1);
        ready_view();
        roll_from(c.from, c.speed);
        EXPECT_EQ(in_water, c.water) << c.what;
        EXPECT_EQ(ball_in_play.out_of_bounds, c.out) << c.what;
        EXPECT_EQ(game.ball.x, 1000) << c.what;
        EXPECT_EQ(game.ball.y, 1000) << c.what;
        EXPECT_GE(landing_point.y, c.low) << c.what;
        EXPECT_LE(landing_point.y, c.high) << c.what;
    }
}

TEST(Roll, TreeSendsARollingBallBackWithoutADraw)
{
    shot_hole(colour_fairway);
    add_tree(1000, 2000);
    ready_view();
    const uint16_t state = game.random_state;
    roll_from(1000, 7);
    EXPECT_EQ(game.random_state, state);
    EXPECT_LT(game.ball.y, 2000);
    EXPECT_LT(game.ball.x, 1000);
    EXPECT_FLOAT_EQ(ball_in_play.u, -3.5f);
    EXPECT_FLOAT_EQ(ball_in_play.w, -3.0f);
}

TEST(Roll, PutterInTheViewLipsOutUntilItsLast40Steps)
{
    // Full power with the putter: 160 roll steps of 0.7 * 335/54, so the
    // ball may drop from step 120 on, about 640 units out.
    struct Case {
        int16_t pin_y;
        WindState wind;
        bool holed;
        bool lipped;
    } cases[] = {
        {1280, {0, 0, 0}, false, true},  // reached at about step 60
        {1580, {0, 0, 0}, true, false},  // at about step 130
        {1580, {1, 1, 1}, true, false},  // the putter ignores the wind
        {1880, {0, 0, 0}, false, false}, // short
    };
    for (const Case& c : cases) {
        shot_hole(colour_green, c.pin_y);
        wind = c.wind;
        ready_view();
        game.sound_flags = sound_sunk_tune; // the rim's tone needs some sound on
        const TestSpeakerEvent* log = nullptr;
        const int before = test_host_speaker_log(&log);
        fly_ball(1.0, 0.0, club_putter);
        const int after = test_host_speaker_log(&log);
        EXPECT_EQ(after - before, c.lipped ? 2 : 0) << c.pin_y;
        if (after > before) {
            EXPECT_EQ(log[before].divisor, 9916) << c.pin_y;
        }
        EXPECT_EQ(game.holed_out, c.holed) << c.pin_y;
        const float rolling = static_cast<float>(0.7 * static_cast<float>(335.0 / 3 / 18));
        EXPECT_NEAR(ball_in_play.u, c.lipped ? rolling / 4 : rolling, 1e-4) << c.pin_y;
        if (c.holed) {
            EXPECT_EQ(game.ball.y, c.pin_y);
            EXPECT_EQ(landing_point.y, c.pin_y);
        } else if (c.lipped) {
            EXPECT_GT(game.ball.y, c.pin_y) << "runs on past the hole";
            EXPECT_LT(game.ball.x, 1000) << "pushed aside";
        }
    }
}

TEST(Roll, ResultOnThePinIsHoled)
{
    // A roll that stops exactly on the pin's point drops, even where the
    // cup on the screen has not caught it on the way (here the cup and the
    // pin's mark on the map are far ahead, where the pin was when the view
    // was drawn).
    shot_hole(colour_green);
    ready_view();
    hole.pin = HolePoint{1000, 1880 + 28 * 7};
    roll_from(1000, 7);
    EXPECT_EQ(game.holed_out, 1);
    EXPECT_EQ(game.ball.y, 1880 + 28 * 7);
}

TEST(Putt, CupCatchesSlowBallsAndWidensNearTheEnd)
{
    // Straight up the screen to the cup: power p moves the ball
    // 10 p (trunc(100 p) - 1) / 2 rows; the cup takes it only from step
    // trunc(n (p - 0.3)) on, one pixel wider each side after half of the
    // rest. From row 293 a full-power putt's 12th step lands on row 189.
    struct Case {
        const char* what;
        int16_t column, row;
        double power;
        bool holed;
    } cases[] = {
        {"full power runs over the cup", 344, 293, 1.0, false},
        {"dies into the cup", 344, 290, 0.45, true},
        {"on the lip, taken by the wide cup", 348, 290, 0.45, true},
        {"past the wide cup", 349, 290, 0.45, false},
        {"short", 344, 290, 0.3, false},
    };
    for (const Case& c : cases) {
        shot_hole(colour_green);
        on_green({c.column, c.row}, {c.column, 190});
        putt_ball(c.power, club_putter);
        EXPECT_EQ(game.holed_out, c.holed) << c.what;
        if (c.holed) {
            EXPECT_EQ(game.ball.x, hole.pin.x) << c.what;
            EXPECT_EQ(game.ball.y, hole.pin.y) << c.what;
        } else {
            EXPECT_EQ(game.ball.x, landing_point.x) << c.what;
            EXPECT_EQ(game.ball.y, landing_point.y) << c.what;
        }
    }
}

TEST(Putt, PowerFloorAndNoDirection)
{
    struct Case {
        const char* what;
        double power;
        ScreenPoint cursor;
        bool moves;
        uint32_t ticks; // two per drawn step; a click lasts four
    } cases[] = {
        {"0.2 is 19 steps", 0.2, {344, 190}, true, 38},
        {"less is played as 0.2", 0.05, {344, 190}, true, 38},
        {"no power at all", 0.0, {344, 190}, false, 4},
        {"cursor on the ball", 0.5, {344, 290}, false, 4},
    };
    HolePoint rest{};
    for (const Case& c : cases) {
        shot_hole(colour_green);
        on_green({344, 290}, c.cursor);
        const HolePoint from = game.ball;
        const uint32_t before = test_host_ticks();
        putt_ball(c.power, club_putter);
        EXPECT_EQ(test_host_ticks() - before, c.ticks) << c.what;
        if (!c.moves) {
            EXPECT_EQ(game.ball.y, from.y) << c.what;
            EXPECT_EQ(landing_point.y, from.y) << c.what;
        } else if (rest.y == 0) {
            rest = game.ball;
            EXPECT_NEAR(game.ball_screen_y, 290 - 19, 1) << c.what;
        } else {
            EXPECT_EQ(game.ball.y, rest.y) << c.what;
        }
    }
}

TEST(Putt, ClubAndSlopeSetTheRun)
{
    // x-major putts across the green: k = 1, 2, 3 by club; the slope's
    // along component adds 0.75 of itself to the screen row every step.
    struct Case {
        int16_t club;
        int16_t k;
        int16_t slope_index;
        double columns, rows;
    } cases[] = {
        {club_putter, 9, 3, 10 * 0.3 * 29 / 2.0 - 0.75 * 0.9 * 29, 0},
        {club_putter, 9, 0, 10 * 0.3 * 29 / 2.0, 0.75 * 0.9 * 29},
        {5, 0, 0, 2 * 10 * 0.3 * 29 / 2.0, 0},
        {1, 0, 0, 3 * 10 * 0.3 * 29 / 2.0, 0},
    };
    for (const Case& c : cases) {
        shot_hole(colour_green);
        set_green_slope(c.k, c.slope_index);
        on_green({200, 190}, {300, 190});
        putt_ball(0.3, c.club);
        EXPECT_NEAR(game.ball_screen_x, 200 + c.columns, 1.5) << c.club << " " << c.slope_index;
        EXPECT_NEAR(game.ball_screen_y, 190 + c.rows, 1.5) << c.club << " " << c.slope_index;
    }
}

TEST(Putt, WaterOnAndOffTheScreen)
{
    struct Case {
        const char* what;
        int16_t water_to; // water over hole y below this
        ScreenPoint ball, cursor;
    } cases[] = {
        // Water from 40 rows below the pin, in the view; a putt away from
        // the hole.
        {"into water in the view", 6000 - 40, {344, 200}, {344, 300}},
        // Below the window's last row; a putt away from the hole.
        {"into water off the screen", 6000 - 200, {344, 330}, {344, 340}},
    };
    for (const Case& c : cases) {
        shot_hole(colour_green);
        band(0, c.water_to, 1);
        on_green(c.ball, c.cursor);
        const HolePoint from = game.ball;
        putt_ball(1.0, club_putter);
        EXPECT_EQ(in_water, 1) << c.what;
        EXPECT_EQ(game.ball.x, from.x) << c.what;
        EXPECT_EQ(game.ball.y, from.y) << c.what;
        EXPECT_EQ(game.ball_screen_y, c.ball.y) << c.what;
        EXPECT_LT(landing_point.y, c.water_to + 26) << c.what;
        // The ball is drawn again where it was struck.
        EXPECT_EQ(drawn(c.ball.x, c.ball.y), 12) << c.what;
    }
}
