#include <gtest/gtest.h>

#include <string>

#include "scene/ball.h"
#include "scene/frame.h"
#include "scene/view_fixture.h"
#include "shot/clubs.h"
#include "support/support.h"

TEST(MeterArrow, ImageAndMoves)
{
    fresh_view();
    // The image: plane 2 everywhere, the triangle in planes 1 and 3.
    const uint8_t shape[6] = {0x60, 0x78, 0x7E, 0x78, 0x60, 0x00};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(video.planes[0][meter_arrow_image + i], 0) << i;
        EXPECT_EQ(video.planes[1][meter_arrow_image + i], shape[i]) << i;
        EXPECT_EQ(video.planes[2][meter_arrow_image + i], 0xFF) << i;
        EXPECT_EQ(video.planes[3][meter_arrow_image + i], shape[i]) << i;
    }

    game.green_view = 1;
    draw_view_frame();
    const std::string at_zero = page_region_text(page_state.draw_base, 8, 272, 8, 5);
    EXPECT_EQ(at_zero, "\n4ee44444\n4eeee444\n4eeeeee4\n4eeee444\n4ee44444");

    // Up to full power: the point moves to row 74 and the old place is red.
    swing_meter.position = 200;
    draw_meter_arrow();
    EXPECT_EQ(swing_meter.previous_position, 200);
    EXPECT_EQ(page_region_text(page_state.draw_base, 8, 72, 8, 5), at_zero);
    EXPECT_EQ(page_region_text(page_state.draw_base, 8, 272, 8, 5),
              "\n44444444\n44444444\n44444444\n44444444\n44444444");
    // A mark left behind stays when previous_position is moved first.
    swing_meter.previous_position = 150;
    swing_meter.position = 150;
    draw_meter_arrow();
    EXPECT_EQ(page_region_text(page_state.draw_base, 8, 72, 8, 5), at_zero);
    EXPECT_EQ(page_region_text(page_state.draw_base, 8, 122, 8, 5), at_zero);

    // Drawing the frame again puts the meter back at the zero line.
    swing_meter.rising = 0;
    draw_view_frame();
    EXPECT_EQ(swing_meter.position, 0);
    EXPECT_EQ(swing_meter.previous_position, 0);
    EXPECT_EQ(swing_meter.rising, 1);
    EXPECT_EQ(page_region_text(page_state.draw_base, 8, 272, 8, 5), at_zero);
}

TEST(Ball, ImagesInFourSizes)
{
    const char* expected[] = {
        "\n77cc77\n7cccc7\n7cccc7\n77cc77", // size 0
        "\n7ccc77\n7ccc77\n7ccc77\n777777", // 1 (rows y-2..y, one row lower)
        "\n777777\n777777\n77cc77\n77cc77", // 2
        "\n777777\n777777\n777777\n777c77", // 3 and any other
    };
    for (int size : {0, 1, 2, 3, 7, -1}) {
        fresh_view();
        paint_page(7);
        game.players[0].ball_colour = 12;
        draw_ball(200, 100, static_cast<int16_t>(size));
        const int top = size == 1 ? 98 : 97;
        const int e = size >= 0 && size <= 2 ? size : 3;
        EXPECT_EQ(page_region_text(page_state.draw_base, 197, top, 6, 4), expected[e]) << size;
    }
}

TEST(Ball, SaveAndRestoreTheBackground)
{
    fresh_view();
    for (int y = 90; y < 110; ++y)
        draw_span(static_cast<int16_t>(y), 190, 210, static_cast<uint8_t>(y % 16));
    const std::string before = page_region_text(page_state.draw_base, 180, 90, 40, 20);
    game.players[0].ball_colour = 15;
    save_under_ball(200, 100);
    draw_ball(200, 100, 0);
    EXPECT_NE(page_region_text(page_state.draw_base, 180, 90, 40, 20), before);
    restore_under_ball();
    EXPECT_EQ(page_region_text(page_state.draw_base, 180, 90, 40, 20), before);

    // A splash ends with the background put back.
    draw_splash(200, 100);
    EXPECT_EQ(page_region_text(page_state.draw_base, 180, 90, 40, 20), before);
}

TEST(Ball, BlocksOffThePageAreNotKept)
{
    fresh_view();
    paint_page(3);
    game.players[0].ball_colour = 12;
    save_under_ball(300, 100);
    draw_ball(300, 100, 0);
    // A ball too high for its block: nothing is kept, and the restore leaves
    // the last kept block alone rather than copying from outside the page.
    for (auto p : {std::pair<int, int>{300, 2}, {300, 0}, {639, 349}, {300, 350}, {-5, 100}}) {
        save_under_ball(static_cast<int16_t>(p.first), static_cast<int16_t>(p.second));
        restore_under_ball();
    }
    EXPECT_EQ(drawn(300, 100), 12); // the ball drawn at (300, 100) is still there
}

TEST(Clubs, NamesAndDistance)
{
    struct Name {
        int16_t club;
        const char* text; // from byte 1 of row 337
    } names[] = {{0, "driver"}, {1, "2 wood"}, {2, "3 iron "}, {8, "9 iron "}, {9, " sand "}, {10, "putter"}};
    for (const Name& n : names) {
        fresh_view();
        club = n.club;
        draw_club_name();
        for (int i = 0; n.text[i]; ++i)
            EXPECT_EQ(cell_glyph(337, 1 + i, 10), glyph_index(n.text[i])) << n.club << " cell " << i;
    }

    struct Distance {
        double d;
        int16_t green;
        const char* text; // bytes 60..76 of row 3
    } distances[] = {
        {3014.9627, 0, "251 yards to hole"},
        {12.0 * 1234, 0, "234 yards to hole"},
        {12.0 * 45 + 11, 0, " 45 yards to hole"},
        {4.0, 1, "  1  foot to hole"},
        {3.9, 1, "  0  feet to hole"},
        {4.0 * 120, 1, "120  feet to hole"},
    };
    for (const Distance& d : distances) {
        fresh_view();
        game.distance_to_aim = d.d;
        game.green_view = d.green;
        show_distance();
        for (int i = 0; d.text[i]; ++i)
            EXPECT_EQ(cell_glyph(3, 60 + i, 11), d.text[i] == ' ' ? glyph_blank : glyph_index(d.text[i]))
                << d.d << " cell " << i;
        // Drawn again from the kept digits, the same.
        std::string first = page_region_text(page_state.draw_base, 480, 3, 136, 8);
        paint_page(0);
        redraw_distance();
        EXPECT_EQ(page_region_text(page_state.draw_base, 480, 3, 136, 8), first);
    }
}
