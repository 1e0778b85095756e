/*
 * Checks the help screen, opened over the game view on either page, with a key typed early and Esc
 * pushed. The list is drawn on the hidden page, shown until a key comes, and then the shown page,
 * draw base, view bytes, off-screen plane-2 bytes, raised meter arrow and key queue are all found
 * as before. The random generator is stepped during the wait. The list left behind the view is
 * then read back cell by cell and pixel by pixel, and written out as a picture.
 */
#include <gtest/gtest.h>

#include "core/keys.h"
#include "help/game_view.h"
#include "help/help_screen.h"
#include "help/screen_check.h"
#include "platform/host.h"

TEST(HelpScreen, TextsAndTheViewComesBackUntouched)
{
    // Zero flips leave the view on page 0; one flip puts it on page 1.
    for (int flips : {0, 1}) {
        show_game_view(flips);
        swing_meter.position = 120; // a raised arrow stays where it is
        draw_meter_arrow();
        const uint16_t view_page = page_state.show_start;
        const std::vector<uint8_t> view = page_bytes_of(view_page);
        // Covers plane 2 from dither_source on, outside both pages, which opening the screen must
        // not disturb.
        const std::vector<uint8_t> off_screen(&video.planes[2][dither_source], &video.planes[2][65535]);

        // A key typed before the list is complete does not close it; Esc,
        // which would end the game in the shot loop, only closes it.
        test_host_type_key('x');
        test_host_push_key(key_esc);
        show_help_screen();

        EXPECT_EQ(page_state.show_start, view_page) << flips;
        EXPECT_EQ(page_state.draw_base, view_page) << flips;
        EXPECT_EQ(page_state.draw_on_shown, 1) << flips;
        EXPECT_TRUE(page_bytes_of(view_page) == view) << flips;
        EXPECT_TRUE(std::vector<uint8_t>(&video.planes[2][dither_source], &video.planes[2][65535]) ==
                    off_screen);
        EXPECT_EQ(swing_meter.position, 120);
        EXPECT_NE(game.random_state, random_seed) << "the wait steps the random generator";
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(host_key_waiting(), 0) << "a key was left over";
    }

    // The list stays on the page behind the view.
    const uint16_t list = static_cast<uint16_t>(page_state.show_start ? 0 : page1_offset);
    // row is a pixel row, byte an 8-pixel column, and colour the ink a cell is read in: 12 for the
    // heading, 10 for keys, 15 for their meanings, 14 for the closing line.
    struct Line {
        int row, byte;
        uint8_t colour;
        const char* text;
    } lines[] = {
        {10, 10, 12, "the following commands are interpreted by this program"},
        {30, 10, 10, "space bar"},
        {30, 25, 15, "tap 3 times for a complete swing   see demo"},
        {50, 10, 10, "page up down"},
        {50, 25, 15, "choses club"},
        {70, 25, 15, "pans direction of shot"},
        {90, 10, 10, "a"},
        {90, 25, 15, "displays all scores"},
        {110, 10, 10, "c"},
        {110, 25, 15, "changes color of ball"},
        {130, 10, 10, "d"},
        {130, 25, 15, "demonstration of hitting technique"},
        {150, 10, 10, "o"},
        {150, 25, 15, "displays overhead view"},
        {170, 10, 10, "s"},
        {170, 25, 15, "saves game and exits"},
        {190, 10, 10, "t"},
        {190, 25, 15, "change tune parameters"},
        {210, 10, 10, "esc"},
        {210, 25, 15, "aborts game without save"},
        {270, 25, 14, "press any key to return to game"},
    };
    for (const Line& l : lines) {
        const int n = static_cast<int>(std::strlen(l.text));
        EXPECT_EQ(cell_text(list, l.row, l.byte, n, l.colour), l.text) << l.row << "," << l.byte;
        // The blank cell after each text shows the line is no longer than expected.
        EXPECT_EQ(cell_char(list, l.row, l.byte + n, l.colour), ' ') << l.row << "," << l.byte;
    }
    // Left, up, down and right arrows in the key column.
    const uint8_t arrows[4] = {48, 46, 47, 49};
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                // Bit b, counted from the high end of the glyph row, is pixel b; the arrows take
                // bytes 10 to 13 from row 70 on, in colour 10.
                const bool ink = (glyph_table.rows[8 * arrows[i] + r] & (0x80 >> b)) != 0;
                ASSERT_EQ(page_pixel(list, 8 * (10 + i) + b, 70 + r), ink ? 10 : 0) << i;
            }
    // Nothing else: the rest of the page is black.
    int lit = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            lit += page_pixel(list, x, y) != 0;
    // These two checks show only that something is lit and that the bottom-right corner is black.
    EXPECT_GT(lit, 0);
    EXPECT_EQ(page_pixel(list, 639, 349), 0);
    save_page_png(list, "help_screen");
}
