#include <gtest/gtest.h>

#include "scene/frame.h"
#include "scene/hole_view.h"
#include "scene/view_fixture.h"
#include "support/support.h"

namespace {

// Ball at (1000, 1000) looking along +y: the view origin is (1000, 880), so
// a hole point (1000 + l, 880 + d) is the view point (l, d).
void straight_hole()
{
    fresh_view();
    hole.tee = HolePoint{1000, 1000};
    hole.pin = HolePoint{1000, 4000};
    game.ball = hole.tee;
    game.aim = hole.pin;
    game.player_count = 1;
    game.players[0].ball_colour = 12;
    setup_camera();
}

void square_around_ball(uint8_t colour)
{
    add_polygon({{900, 950}, {1100, 950}, {1100, 1050}, {900, 1050}}, colour);
}

int columns_of(uint8_t colour, int y0, int y1, int* first, int* last)
{
    int n = 0;
    *first = 640;
    *last = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 640; ++x)
            if (drawn(x, y) == colour) {
                ++n;
                if (x < *first)
                    *first = x;
                if (x > *last)
                    *last = x;
            }
    return n;
}

} // namespace

TEST(HoleView, LieFromTheColourUnderTheBall)
{
    struct Case {
        int colour; // -1: no polygon, the ground dither
        float penalty;
        int16_t sand;
    } cases[] = {{2, 5.0f, 0}, {10, 0.0f, 0}, {15, 0.0f, 1}, {6, 10.0f, 0}, {1, 10.0f, 0}, {-1, 10.0f, 0}};
    for (const Case& c : cases) {
        straight_hole();
        if (c.colour >= 0)
            square_around_ball(static_cast<uint8_t>(c.colour));
        game.in_sand = 1;
        game.green_view = 1;
        draw_hole_view();
        EXPECT_EQ(lie_penalty, c.penalty) << c.colour;
        EXPECT_EQ(game.in_sand, c.sand) << c.colour;
        EXPECT_EQ(game.green_view, 0);
        EXPECT_EQ(game.ball_screen_x, 344);
        EXPECT_EQ(game.ball_screen_y, 332);
        // The ball (size 0) is drawn over the lie that was read.
        EXPECT_EQ(drawn(343, 329), 12);
        EXPECT_EQ(drawn(345, 330), 12);
        EXPECT_EQ(drawn(344, 332), 12);
        EXPECT_EQ(drawn(346, 330), c.colour >= 0 ? c.colour : drawn(346, 330));
    }
}

TEST(HoleView, DrawsOnTheHiddenPageOnly)
{
    straight_hole();
    square_around_ball(2);
    draw_hole_view();
    EXPECT_NE(page_state.draw_base, page_state.show_start);
    for (int y = 0; y < 350; y += 7)
        for (int x = 0; x < 640; x += 5)
            ASSERT_EQ(page_pixel(page_state.show_start, x, y), 0) << x << "," << y;
}

TEST(HoleView, TreesAndFlagInDepthOrder)
{
    // A pine at the pin's own point is drawn first, the flag's pole over its
    // trunk; a pine just in front of the pin covers the pole.
    for (int nearer = 0; nearer < 2; ++nearer) {
        straight_hole();
        game.tree_kind = 1;
        hole.pin = HolePoint{1000, 1880}; // depth 1000: row 274, 48 high
        add_tree(1000, static_cast<int16_t>(nearer ? 1830 : 1880));
        add_tree(1200, 1000); // at the ball's depth: shown
        add_tree(1200, 999);  // nearer than the ball: not shown
        draw_hole_view();
        EXPECT_EQ(pin_screen.x, 344);
        EXPECT_EQ(pin_screen.y, 274);
        ASSERT_EQ(tree_slot_count, 2);
        EXPECT_LE(tree_slots[0].base_row, tree_slots[1].base_row);
        EXPECT_EQ(drawn(344, 264), nearer ? 8 : 15);
        EXPECT_EQ(drawn(343, 264), nearer ? 8 : 7);
    }
}

TEST(HoleView, WindAndSlopeTurnedIntoTheView)
{
    straight_hole();
    wind = WindState{1.0f, 0.0f, 0.5f};
    green_slope = GreenSlope{3, 0, 0.0f, 0.3f};
    draw_hole_view();
    EXPECT_FLOAT_EQ(wind_across, 1.0f);
    EXPECT_FLOAT_EQ(wind_along, 0.0f);
    EXPECT_FLOAT_EQ(slope_across, 0.0f);
    EXPECT_FLOAT_EQ(slope_along, 0.3f);
}

TEST(HoleView, NothingSpillsOverTheFrame)
{
    straight_hole();
    add_polygon({{-2000, 900}, {4000, 900}, {4000, 6000}, {-2000, 6000}}, 2);
    add_polygon({{-3000, 700}, {-100, 700}, {-100, 5000}}, 10);
    for (int d : {300, 500, 900})
        for (int l : {-520, -441, 438, 470})
            add_tree(static_cast<int16_t>(1000 + l), static_cast<int16_t>(880 + d));
    for (int kind = 0; kind < 2; ++kind) {
        game.tree_kind = static_cast<int16_t>(kind);
        draw_hole_view();
        for (int y = 3; y < 348; ++y)
            for (int x = 40; x < 64; ++x)
                ASSERT_EQ(drawn(x, y), 4) << "left margin " << x << "," << y;
        for (int y = 2; y < 347; ++y)
            for (int x = 632; x < 640; ++x)
                ASSERT_EQ(drawn(x, y), 4) << "right margin " << x << "," << y;
        for (int y = 347; y < 350; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(drawn(x, y), 4) << "bottom " << x << "," << y;
    }
}

TEST(Flag, PoleCupAndFlag)
{
    fresh_view();
    paint_page(11);
    draw_flag(PinMark{344, 300, 96});
    EXPECT_EQ(cup_half_width, 4);
    // Cup rows narrow by the squares: 9, then 8, then 5 pixels.
    int first = 0;
    int last = 0;
    EXPECT_EQ(columns_of(0, 300, 301, &first, &last), 9);
    EXPECT_EQ(first, 340);
    EXPECT_EQ(columns_of(0, 301, 302, &first, &last), 8);
    EXPECT_EQ(columns_of(0, 302, 303, &first, &last), 5);
    EXPECT_EQ(columns_of(0, 303, 304, &first, &last), 0);
    // The pole, 4 wide with a grey first column over rows 204..299, stands
    // in the upper half of the cup.
    EXPECT_EQ(page_region_text(page_state.draw_base, 340, 298, 8, 2), "\nbb7fff0b\n007fff00");
    EXPECT_EQ(page_region_text(page_state.draw_base, 341, 250, 6, 1), "\nb7fffb");
    EXPECT_EQ(drawn(342, 204), 7);
    EXPECT_EQ(drawn(343, 203), 11);
    // Calm air: a flag to the right, its tip 4 pixels out (the fill leaves
    // the right edge and the tip row unpainted).
    EXPECT_GT(columns_of(14, 0, 350, &first, &last), 0);
    EXPECT_EQ(first, 344);
    EXPECT_EQ(last, 346);

    // A crosswind to the left turns the flag round.
    fresh_view();
    wind_across = -0.5f;
    draw_flag(PinMark{344, 300, 96});
    columns_of(14, 0, 350, &first, &last);
    EXPECT_EQ(last, 343);
    EXPECT_EQ(first, 325);
    wind_across = 0.0f;
}

TEST(Flag, SmallAndRejectedPins)
{
    fresh_view();
    paint_page(11);
    draw_flag(PinMark{344, 300, 24});
    EXPECT_EQ(cup_half_width, 1);
    EXPECT_EQ(page_region_text(page_state.draw_base, 342, 299, 4, 3), "\nbbfb\nb00b\nbbbb");
    EXPECT_EQ(page_region_text(page_state.draw_base, 343, 290, 3, 1), "\nbfb"); // a pole one wide
    EXPECT_EQ(drawn(344, 275), 11);
    int first = 0;

    // Outside the window nothing is drawn, but the cup width is still set.
    fresh_view();
    for (PinMark p : {PinMark{64, 300, 96}, PinMark{632, 300, 96}, PinMark{344, 350, 40}, PinMark{0, 0, 0}}) {
        cup_half_width = 0;
        draw_flag(p);
        EXPECT_GE(cup_half_width, 1);
    }
    int dummy = 0;
    for (int c : {0, 7, 14, 15})
        EXPECT_EQ(columns_of(static_cast<uint8_t>(c), 0, 350, &first, &dummy), c == 0 ? 640 * 350 : 0);
}
