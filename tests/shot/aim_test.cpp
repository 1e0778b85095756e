#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/ball.h"
#include "scene/frame.h"
#include "scene/green_view.h"
#include "scene/hole_view.h"
#include "scene/view_fixture.h"
#include "shot/aim.h"
#include "shot/clubs.h"
#include "shot/turn_fixture.h"

namespace {

// Columns of the marker's centre row drawn in colour c on the shown page.
std::string marker_row_at(int x, uint8_t c, int y = marker_row)
{
    std::string s;
    for (int i = x - 3; i <= x + 3; ++i)
        s += drawn(i, y) == c ? '+' : '.';
    return s;
}

} // namespace

TEST(Aim, MarkerStepsAndThe25thPressPans)
{
    view_from_the_tee();
    const std::string untouched = page_region_text(page_state.draw_base, 140, 90, 220, 20);
    marker_at_the_centre();
    EXPECT_EQ(marker_row_at(344, 0), ".+++++.");

    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(aim_left(), 1);
    EXPECT_EQ(fine_aim, -24);
    EXPECT_EQ(marker_row_at(152, 0), ".+++++.");
    EXPECT_EQ(drawn(152, 98), 0);
    EXPECT_EQ(drawn(152, 102), 0);
    // Every step put back what the marker covered: only the last one shows.
    draw_on_shown();
    restore_under_marker();
    EXPECT_EQ(page_region_text(page_state.draw_base, 140, 90, 220, 20), untouched);
    save_under_marker(152, marker_row);
    draw_aim_marker(152, marker_row);

    const HolePoint ball = game.ball;
    const DistanceDigits shown = distance_digits;
    const uint16_t page_before = page_state.show_start;
    ASSERT_EQ(aim_left(), 1);
    EXPECT_EQ(fine_aim, 0);
    EXPECT_EQ(game.pan_steps, -1);
    EXPECT_NE(page_state.show_start, page_before); // the new view was flipped in
    EXPECT_EQ(marker_row_at(344, 0), ".+++++.");
    // The aim turned left about the ball, the same distance away.
    EXPECT_LT(game.aim.x, ball.x);
    EXPECT_NEAR(std::hypot(game.aim.x - ball.x, game.aim.y - ball.y), 3000.0, 1.0);
    // The distance figure is the one shown before the pan, still "to hole".
    EXPECT_EQ(distance_digits.hundreds, shown.hundreds);
    EXPECT_EQ(distance_digits.tens, shown.tens);
    EXPECT_EQ(distance_digits.units, shown.units);
    EXPECT_EQ(cell_glyph(3, 62, 15), shown.units); // ink on the red band
    EXPECT_EQ(cell_glyph(3, 70, 15), glyph_index('t'));

    // To the right: 24 steps out and a pan back.
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(aim_right(), 1);
    EXPECT_EQ(game.pan_steps, 0);
    EXPECT_EQ(fine_aim, 0);
}

TEST(Aim, PanTurnsTheAimAboutTheBall)
{
    struct Case {
        HolePoint ball, aim;
        double direction;
        HolePoint turned;
    } cases[] = {
        // a = (3000 + 83.3) / 1000 * 192 = 592.0, b = 2941.0: 11.4 degrees.
        {{0, 0}, {0, 3000}, 1.0, {592, 2941}},
        {{0, 0}, {0, 3000}, -1.0, {-592, 2941}},
        // Looking along +x, a right turn goes towards -y.
        {{100, 100}, {3100, 100}, 1.0, {3041, -492}},
        // 150 units: sine 0.2987, 17.4 degrees.
        {{0, 0}, {0, 150}, 1.0, {44, 143}},
    };
    for (const Case& c : cases) {
        fresh_view();
        game.ball = c.ball;
        game.aim = c.aim;
        setup_camera();
        ASSERT_EQ(pan_view(c.direction), 1);
        EXPECT_EQ(game.aim.x, c.turned.x) << c.aim.x << "," << c.aim.y << " " << c.direction;
        EXPECT_EQ(game.aim.y, c.turned.y) << c.aim.x << "," << c.aim.y << " " << c.direction;
    }

    // Too close to turn: the aim stays rather than becoming nonsense.
    fresh_view();
    game.ball = HolePoint{0, 0};
    game.aim = HolePoint{0, 19};
    setup_camera();
    EXPECT_EQ(pan_view(1.0), 0);
    EXPECT_EQ(game.aim.x, 0);
    EXPECT_EQ(game.aim.y, 19);
    game.aim = HolePoint{0, 20};
    setup_camera();
    EXPECT_EQ(pan_view(1.0), 1);
}

TEST(Aim, RefusedPanChangesNothing)
{
    view_from_the_tee();
    marker_at_the_centre();
    game.aim = HolePoint{1000, 1010}; // as if the aim were beside the ball
    setup_camera();
    fine_aim = -24;
    game.pan_steps = 3;
    EXPECT_EQ(aim_left(), 0);
    EXPECT_EQ(fine_aim, -24);
    EXPECT_EQ(game.pan_steps, 3);
    EXPECT_EQ(game.aim.y, 1010);
}

TEST(Aim, GreenCursorMovesByPixelsAndStaysInTheWindow)
{
    fresh_view();
    hole.pin = HolePoint{0, 0};
    game.player_count = 1;
    game.players[0].ball_colour = 12;
    paint_green_view();
    flip_pages();
    draw_on_shown();
    game.ball_screen_x = 344;
    game.ball_screen_y = 250;
    save_under_ball(344, 250);
    draw_ball(344, 250, 0);
    aim_cursor = ScreenPoint{cursor_start_x, cursor_start_y};
    save_under_marker(aim_cursor.x, aim_cursor.y);
    draw_aim_marker(aim_cursor.x, aim_cursor.y);
    // The green view's cross is white and one pixel narrower.
    EXPECT_EQ(marker_row_at(344, 15, 190), ".++++..");

    aim_left();
    aim_down();
    EXPECT_EQ(aim_cursor.x, 343);
    EXPECT_EQ(aim_cursor.y, 191);
    EXPECT_EQ(marker_row_at(343, 15, 191), ".++++..");
    EXPECT_NE(drawn(345, 190), 15); // the old cross is gone

    // Across the ball: it is drawn again over the cursor's kept background.
    for (int i = 0; i < 60; ++i)
        aim_down();
    EXPECT_EQ(aim_cursor.y, 251);
    EXPECT_EQ(drawn(344, 249), 12);

    // Pushed against every edge, the cursor stops at the window's last pixel.
    for (int i = 0; i < 400; ++i) {
        aim_left();
        aim_up();
    }
    EXPECT_EQ(aim_cursor.x, view_left);
    EXPECT_EQ(aim_cursor.y, view_top);
    for (int i = 0; i < 600; ++i) {
        aim_right();
        aim_down();
    }
    EXPECT_EQ(aim_cursor.x, view_right - 1);
    EXPECT_EQ(aim_cursor.y, view_bottom - 1);
    EXPECT_EQ(drawn(view_right - 1, view_bottom - 2), 15);
}
