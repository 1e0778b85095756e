/*
 * Checks the drawn 3-D view's surround pixel by pixel: the frame's bands, margins and meter
 * column, the background drawn on the hidden page, and the pine or palm backdrop with its palms
 * and wave marks. Every test starts from fresh_view and reads the result through drawn, mostly as
 * colour counts in rectangles from count_in. Some counts are exact (whole rows, bands and boxes),
 * while others only ask that a colour appears somewhere in a region.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "scene/frame.h"
#include "scene/view_fixture.h"
#include "support/support.h"

namespace {

// Both corners are inclusive, so (16, row, 39, row) covers 24 pixels.
int count_in(int x0, int y0, int x1, int y1, uint8_t colour)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += drawn(x, y) == colour;
    return n;
}

} // namespace

TEST(Frame, BandsMarginsAndMeterColumn)
{
    fresh_view();
    game.green_view = 1; // no wind text in the band
    draw_view_frame();
    struct Probe {
        int x, y;
        uint8_t colour;
    } probes[] = {
        {300, 0, 4},   {300, 34, 4},  {0, 3, 4},    {63, 347, 4},  {639, 2, 4},   {632, 346, 4},
        {300, 347, 4}, {639, 349, 4}, {40, 200, 4}, {20, 35, 14},  {39, 74, 14},  {16, 75, 4},
        {20, 76, 11},  {20, 273, 11}, {20, 274, 4}, {20, 275, 14}, {39, 334, 14}, {20, 335, 4},
        {20, 340, 4},  {15, 200, 4},  {40, 100, 4}, {300, 35, 0},  {631, 346, 0}, {64, 200, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(drawn(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Each listed row is a solid 24-pixel line of colour 4 across the meter column, and the row
    // under it is back to colour 11.
    for (int row : {85, 96, 108, 120, 134, 149, 165, 186, 212}) {
        EXPECT_EQ(count_in(16, row, 39, row, 4), 24) << row;
        EXPECT_EQ(drawn(20, row + 1), 11) << row;
    }
    // The arrow at the zero line: its point on row 274, in byte 1.
    EXPECT_EQ(swing_meter.position, 0);
    EXPECT_EQ(swing_meter.rising, 1);
    // The arrow is 6 pixels wide on its point row and narrows by two per row above and below,
    // giving 2, 4, 6, 4, 2 over rows 272 to 276. Row 271 is all colour 4 above it.
    EXPECT_EQ(count_in(8, 274, 15, 274, 14), 6);
    EXPECT_EQ(count_in(8, 272, 15, 276, 14), 2 + 4 + 6 + 4 + 2);
    EXPECT_EQ(count_in(8, 271, 15, 271, 4), 8);
}

TEST(Frame, ViewBackgroundOnTheHiddenPage)
{
    fresh_view();
    game.tree_kind = 1;
    draw_view_background();
    // Drawing goes to the page at this base rather than the shown page, which the last check
    // confirms is left untouched.
    EXPECT_EQ(page_state.draw_base, 28000);
    // Rows 35 to 142 are 108 full rows of colour 11 across all 640 pixels.
    EXPECT_EQ(count_in(0, 35, 639, 142, 11), 640 * 108);
    // The ground band's checkerboard, brown and black, in the window only.
    EXPECT_EQ(drawn(64, 250), 6);
    EXPECT_EQ(drawn(65, 250), 0);
    EXPECT_EQ(drawn(64, 251), 0);
    EXPECT_EQ(drawn(65, 251), 6);
    EXPECT_EQ(drawn(630, 348), 6);
    EXPECT_EQ(drawn(631, 348), 0);
    EXPECT_EQ(drawn(63, 250), 0);
    EXPECT_EQ(drawn(632, 250), 0);
    EXPECT_EQ(drawn(64, 349), 0);
    EXPECT_EQ(page_pixel(0, 300, 100), 0); // the shown page is left alone
}

TEST(Backdrop, PineHillsOrPalmShore)
{
    // Pine: hills in rows 143..199 made of blue and the layers' colours, no
    // sea or beach; palm: sea, beach and palms, no hills.
    fresh_view();
    game.tree_kind = 1;
    draw_view_background();
    // Colour 9 and colour 15 must not appear with pines; the range for 15 reaches down to row 218.
    EXPECT_EQ(count_in(64, 143, 631, 199, 9) + count_in(64, 143, 631, 218, 15), 0);
    EXPECT_GT(count_in(64, 143, 631, 199, 1), 0);
    EXPECT_GT(count_in(384, 159, 503, 174, 7), 0);
    EXPECT_GT(count_in(64, 164, 127, 185, 7), 0);
    EXPECT_GT(count_in(296, 147, 463, 189, 2), 0);
    EXPECT_EQ(count_in(64, 190, 631, 199, 11), 0); // the near range's full rows
    EXPECT_GT(count_in(64, 143, 631, 143, 8) + count_in(64, 143, 631, 143, 1), 0);
    // Hills stay inside the window: no colour 1 in the margins.
    EXPECT_EQ(count_in(0, 143, 63, 199, 1) + count_in(632, 143, 639, 199, 1), 0);
    // Row 142 inside the window, 631 - 64 + 1 = 568 pixels, is still all colour 11.
    EXPECT_EQ(count_in(64, 142, 631, 142, 11), 568);

    fresh_view();
    game.tree_kind = 0;
    draw_view_background();
    EXPECT_EQ(count_in(0, 35, 639, 218, 1) + count_in(0, 35, 639, 218, 7) + count_in(0, 35, 639, 218, 8), 0);
    // With palms, the first 8 pixels show sea as colour 9 over 12 rows, 199 to 210, then beach as
    // colour 15 over 8 rows, 211 to 218.
    EXPECT_EQ(count_in(0, 199, 7, 210, 9), 8 * 12);
    EXPECT_EQ(count_in(0, 211, 7, 218, 15), 8 * 8);
    EXPECT_GT(count_in(160, 182, 223, 198, 0), 0); // trunks
    EXPECT_GT(count_in(160, 182, 223, 198, 2), 0); // fronds
    // Six groups of palms, 80 pixels apart.
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(page_region_text(page_state.draw_base, 160 + 80 * g, 182, 64, 17),
                  page_region_text(page_state.draw_base, 160, 182, 64, 17))
            << g;
}

TEST(Backdrop, HorizonRowOnlyMovesThePalmShore)
{
    fresh_view();
    game.tree_kind = 0;
    draw_backdrop(110);
    // At horizon row 110 the sea and beach move up 89 rows from their usual 199 and 211, and no
    // colour 9 is left anywhere else.
    EXPECT_EQ(count_in(0, 110, 7, 121, 9), 8 * 12);
    EXPECT_EQ(count_in(0, 122, 7, 129, 15), 8 * 8);
    EXPECT_EQ(count_in(0, 130, 639, 349, 9) + count_in(0, 0, 639, 109, 9), 0);
    EXPECT_EQ(drawn(16, 115), 11); // a wave mark on the sea
    EXPECT_EQ(drawn(24, 113), 11);

    fresh_view();
    game.tree_kind = 1;
    draw_backdrop(110);
    // Pine hills ignore the horizon row and stay in rows 143 to 199.
    EXPECT_EQ(count_in(0, 0, 639, 142, 1) + count_in(0, 200, 639, 349, 1), 0);
    EXPECT_GT(count_in(64, 143, 631, 199, 1), 0);
}

TEST(Backdrop, ShorePalmsStayInTheirBoxes)
{
    struct Box {
        int left, right, top, bottom, trunk_top, trunk_bottom;
    } boxes[] = {
        {0, 14, 1, 19, 7, 19}, {0, 14, 0, 22, 7, 22}, {3, 23, 1, 29, 11, 29}, {1, 23, 0, 34, 11, 34}};
    for (int16_t kind = 0; kind < 4; ++kind) {
        fresh_view();
        // The page is painted colour 11 first, so any pixel that is not 11 belongs to the palm.
        paint_page(11);
        draw_shore_palm(100, 10, kind);
        const Box& b = boxes[kind];
        int left = 640, right = -1, top = 350, bottom = -1, trunk_top = 350, trunk_bottom = -1;
        for (int y = 90; y < 150; ++y) {
            int trunk_pixels = 0;
            for (int x = 70; x < 120; ++x) {
                uint8_t c = drawn(x, y);
                if (c == 11)
                    continue;
                // Only colour 0, the trunk, and colour 2, the fronds, may be drawn, and the trunk
                // is at most one pixel wide in any row.
                ASSERT_TRUE(c == 0 || c == 2) << int(c);
                // Box edges are measured from pixel (80, 100).
                left = std::min(left, x - 80);
                right = std::max(right, x - 80);
                top = std::min(top, y - 100);
                bottom = std::max(bottom, y - 100);
                if (c == 0) {
                    ++trunk_pixels;
                    trunk_top = std::min(trunk_top, y - 100);
                    trunk_bottom = std::max(trunk_bottom, y - 100);
                }
            }
            EXPECT_LE(trunk_pixels, 1) << "kind " << kind << " row " << y;
        }
        EXPECT_EQ(left, b.left) << kind;
        EXPECT_EQ(right, b.right) << kind;
        EXPECT_EQ(top, b.top) << kind;
        EXPECT_EQ(bottom, b.bottom) << kind;
        EXPECT_EQ(trunk_top, b.trunk_top) << kind;
        EXPECT_EQ(trunk_bottom, b.trunk_bottom) << kind;
    }
}

TEST(Backdrop, WaveMark)
{
    fresh_view();
    draw_wave_mark(50, 10, 15);
    // The mark is three 8-pixel runs: row 50 at x 80 to 87, row 48 at 88 to 95, and row 50 again
    // at 96 to 103. The total of 24 shows nothing else was drawn in colour 15.
    EXPECT_EQ(count_in(80, 50, 87, 50, 15), 8);
    EXPECT_EQ(count_in(88, 48, 95, 48, 15), 8);
    EXPECT_EQ(count_in(96, 50, 103, 50, 15), 8);
    EXPECT_EQ(count_in(0, 0, 639, 349, 15), 24);
}
