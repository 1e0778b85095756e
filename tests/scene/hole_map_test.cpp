/*
 * Tests the overhead hole map. draw_hole_preview turns hole bounds into a scale and origin for the
 * map window (columns 160..479, rows 85..259); hole y runs across the columns and hole x down the
 * rows. to_map converts points with truncation, and the preview draws the frame, yardage caption
 * and terrain, then saves the window into map_image. The OverheadView fixture draws the preview
 * first; its tests then redraw with draw_hole_map on the hidden page, checking tracks, the landing
 * marker's pull back onto the screen, and that show_hole_map leaves the saved bytes alone.
 */
#include <gtest/gtest.h>

#include "map_fixture.h"
#include "scene/hole_map.h"
#include "scene/wind.h"
#include "support/support.h"

namespace {

// Expected layout for one set of bounds: hole units per map column and per row, and the pixel that
// the bounds' minimum corner maps to.
struct ScaleCase {
    HoleBounds bounds;
    int16_t units_per_col, units_per_row, origin_col, origin_row;
};

TEST(HoleMap, ScalesAndOriginsFollowTheBounds)
{
    // The expected origins centre the scaled spans. 6000 / 19 gives 315 columns, so the origin
    // column is 160 + (320 - 315) / 2 = 162. 1200 / 20 gives 60 rows, so the origin row is 85 +
    // (175 - 60) / 2 = 142.
    const ScaleCase cases[] = {
        // long and narrow: the row scale is raised to match the columns
        {{0, 1200, 0, 6000}, 19, 20, 162, 142},
        // wide: the column scale is raised, and the hole fills 173 rows
        {{0, 2085, 0, 3126}, 10, 12, 164, 86},
        // exactly the window, offset away from zero
        {{-500, -325, 1000, 1320}, 2, 2, 240, 129},
    };
    for (const ScaleCase& c : cases) {
        fresh_display();
        HoleBounds b = c.bounds;
        set_hole({b.min_x, b.min_y}, {b.max_x, b.max_y}, b);
        draw_hole_preview();
        EXPECT_EQ(map_layout.units_per_col, c.units_per_col) << b.max_y - b.min_y;
        EXPECT_EQ(map_layout.units_per_row, c.units_per_row) << b.max_x - b.min_x;
        EXPECT_EQ(map_layout.origin_col, c.origin_col);
        EXPECT_EQ(map_layout.origin_row, c.origin_row);
        // The tee sits at the bounds' minimum corner, so its map point is the origin itself.
        EXPECT_EQ(tee_map.x, c.origin_col);
        EXPECT_EQ(tee_map.y, c.origin_row);
    }
}

TEST(HoleMap, ToMapTruncatesTowardZero)
{
    fresh_display();
    set_hole({0, 0}, {1200, 6000}, {0, 1200, 0, 6000});
    draw_hole_preview(); // 19 units per column, 20 per row, origin (162, 142)
    struct {
        int16_t x, y, col, row;
    } cases[] = {
        {0, 0, 162, 142},     {19, 18, 162, 142}, // just short of one step either way
        {20, 19, 163, 143},   {1200, 6000, 477, 202},
        {-19, -18, 162, 142}, // below the bounds: toward zero, not down
        {-20, -19, 161, 141},
    };
    for (auto& c : cases) {
        ScreenPoint p = to_map(c.x, c.y);
        EXPECT_EQ(p.x, c.col) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.row) << c.x << "," << c.y;
    }
}

TEST(HoleMap, FrameCoversEverythingButTheWindow)
{
    fresh_display();
    draw_map_frame();
    int wrong = 0;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            // Everything outside the map window is frame colour 2; the window itself stays 0.
            bool window = x >= 160 && x < 480 && y >= 85 && y < 260;
            if (drawn_pixel(x, y) != (window ? 0 : 2))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// Glyph g in colour 13 (planes 0, 2, 3) over the green frame: plane 0 holds
// exactly the glyph's rows.
bool cell_shows_glyph(int row, int byte, int glyph)
{
    for (int r = 0; r < 8; ++r) {
        uint8_t b = video.planes[0][page_state.draw_base + (row + r) * row_bytes + byte];
        if (b != glyph_table.rows[8 * glyph + r])
            return false;
    }
    return true;
}

bool cell_has_no_ink(int row, int byte)
{
    for (int r = 0; r < 8; ++r)
        if (video.planes[0][page_state.draw_base + (row + r) * row_bytes + byte] != 0)
            return false;
    return true;
}

TEST(HolePreview, YardsToHoleDropLeadingZeros)
{
    struct {
        HolePoint pin;
        int16_t yards;
        int hundreds, tens, units;
    } cases[] = {
        {{120, 4200}, 350, 3, 5, 0},
        {{0, 545}, 45, -1, 4, 5},
        {{-65, 0}, 5, -1, -1, 5},
        {{0, 1211}, 100, 1, 0, 0},
    };
    for (auto& c : cases) {
        fresh_display();
        // The x bounds reach just far enough to hold the pin, whichever sign pin.x has.
        HoleBounds b{static_cast<int16_t>(c.pin.x < 0 ? c.pin.x : 0),
                     static_cast<int16_t>(c.pin.x > 0 ? c.pin.x : 0), 0, c.pin.y};
        set_hole({0, 0}, c.pin, b);
        draw_hole_preview();
        EXPECT_EQ(tee_to_pin_yards, c.yards);
        const int digits[3] = {c.hundreds, c.tens, c.units};
        for (int i = 0; i < 3; ++i) {
            // A negative digit marks a suppressed leading zero. The three digits sit at bytes
            // 30..32 of row 290, and the caption's 'y' and 'e' at bytes 34 and 46.
            if (digits[i] < 0)
                EXPECT_TRUE(cell_has_no_ink(290, 30 + i)) << c.yards << " byte " << 30 + i;
            else
                EXPECT_TRUE(cell_shows_glyph(290, 30 + i, digits[i])) << c.yards << " byte " << 30 + i;
        }
        EXPECT_TRUE(cell_shows_glyph(290, 34, glyph_index('y')));
        EXPECT_TRUE(cell_shows_glyph(290, 46, glyph_index('e')));
    }
}

TEST(HolePreview, MarksTerrainAndSavesTheSurfaceMap)
{
    fresh_display();
    set_hole({0, 0}, {600, 3000}, {0, 1200, 0, 6000});
    add_polygon({{100, 1000}, {900, 1000}, {900, 4000}, {100, 4000}}, 10);
    add_polygon({{400, 2000}, {600, 2000}, {600, 2600}, {400, 2600}}, 1);
    hole.trees[0] = {1000, 5000};
    hole.tree_count = 1;
    draw_hole_preview();

    ScreenPoint green = to_map(200, 1500);
    ScreenPoint water = to_map(500, 2300);
    EXPECT_EQ(drawn_pixel(green.x, green.y), 10);
    EXPECT_EQ(drawn_pixel(water.x, water.y), 1);
    // The tee is colour 4 and the pole foot is colour 15 at the pin's pixel, with the flag (colour
    // 14) two right and four up. For the tree, the trunk (colour 7) just left of its point is
    // drawn over the crown (colour 10).
    EXPECT_EQ(drawn_pixel(tee_map.x, tee_map.y), 4);
    ScreenPoint pin = to_map(600, 3000);
    EXPECT_EQ(drawn_pixel(pin.x, pin.y), 15) << "pole foot";
    EXPECT_EQ(drawn_pixel(pin.x + 2, pin.y - 4), 14) << "flag";
    ScreenPoint tree = to_map(1000, 5000);
    EXPECT_EQ(drawn_pixel(tree.x - 1, tree.y), 7) << "trunk over the crown";
    EXPECT_EQ(drawn_pixel(tree.x + 2, tree.y), 10) << "crown";
    // The ground checkerboard: the first window row starts black, the next
    // brown, through to the last row.
    EXPECT_EQ(drawn_pixel(160, 85), 0);
    EXPECT_EQ(drawn_pixel(161, 85), 6);
    EXPECT_EQ(drawn_pixel(160, 86), 6);
    EXPECT_EQ(drawn_pixel(161, 86), 0);
    EXPECT_EQ(drawn_pixel(478, 259), 0);
    EXPECT_EQ(drawn_pixel(479, 259), 6);

    // The saved image is the window, byte for byte in every plane.
    int differing = 0;
    // map_image rows are 40 bytes, covering the window's 320 columns. They are copied from byte 20
    // (column 160) of page rows 85 onward.
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < map_rows; ++r)
            for (int c = 0; c < map_width_bytes; ++c)
                if (video.planes[p][map_image + 40 * r + c] !=
                    video.planes[p][page_state.draw_base + (85 + r) * 80 + 20 + c])
                    ++differing;
    EXPECT_EQ(differing, 0);
    // After the preview, the clip window is back to the view window used by the green and hole
    // views.
    EXPECT_EQ(clip_window.left, 64);
    EXPECT_EQ(clip_window.right, 632);
    EXPECT_EQ(clip_window.top, 35);
    EXPECT_EQ(clip_window.bottom, 348);
}

// The overhead view on the hidden page of a hole 1200 by 6000 units.
class OverheadView : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_display();
        // These bounds match the first scale case, so the layout is 19 units a column and 20 a row
        // from (162, 142). The preview is drawn on the shown page, and the tests then draw on the
        // hidden one.
        set_hole({600, 0}, {600, 6000}, {0, 1200, 0, 6000});
        draw_on_shown();
        draw_hole_preview();
        game.player_count = 2;
        game.players[0].ball_colour = 12;
        game.players[1].ball_colour = 13;
        landing_point = {600, 3000};
    }
};

TEST_F(OverheadView, DrawsNineSegmentsOfTheLastShooterAndEveryBall)
{
    PlayerRecord& p = game.players[0];
    // Tracks hold map pixels, not hole units: player 0's ten points run along row 100 at columns
    // 200, 225, ..., 425.
    p.strokes[0] = 10;
    for (int i = 0; i < 10; ++i)
        p.track[i] = {static_cast<int16_t>(200 + 25 * i), 100};
    game.players[1].strokes[0] = 3;
    game.players[1].track[2] = {300, 240};
    game.players[1].track[1] = {200, 240};
    game.last_shooter = 0;

    draw_on_hidden();
    draw_hole_map();

    // The segment from track[7] to track[8] is drawn, but the one from track[8] to track[9] is
    // not. Ball marks sit at track[strokes - 1]. Player 1 shows only its ball, because
    // last_shooter is 0.
    EXPECT_EQ(drawn_pixel(390, 100), 12) << "segment from track[7] to track[8]";
    EXPECT_NE(drawn_pixel(410, 100), 12) << "no tenth segment";
    EXPECT_EQ(drawn_pixel(425, 99), 12) << "ball mark at track[9]";
    EXPECT_EQ(drawn_pixel(426, 100), 12);
    EXPECT_NE(drawn_pixel(428, 100), 12);
    EXPECT_EQ(drawn_pixel(300, 239), 13) << "the other player's ball";
    EXPECT_NE(drawn_pixel(250, 240), 13) << "but not its track";
}

TEST_F(OverheadView, LandingMarkerIsPulledOntoTheScreen)
{
    // Column (10222 / 19) + 162 = 700: pulled to 632, then 573; the row
    // moves in with it, from 172 to 168 and 164.
    landing_point = {600, 10222};
    draw_on_hidden();
    draw_hole_map();
    // The marker is colour 15 two and three rows above and below its centre, and black two to four
    // columns to either side.
    const int col = 573, row = 164;
    for (int dy : {-3, -2, 2, 3})
        EXPECT_EQ(drawn_pixel(col, row + dy), 15) << dy;
    for (int x = col - 4; x < col - 1; ++x)
        EXPECT_EQ(drawn_pixel(x, row), 0) << x;
    for (int x = col + 2; x < col + 5; ++x)
        EXPECT_EQ(drawn_pixel(x, row), 0) << x;
    // This pixel would be inside the marker had it stayed at the first pull (row 168); instead it
    // still shows frame colour 2.
    EXPECT_EQ(drawn_pixel(632, 165), 2) << "not left at the first pull";
}

TEST(OverheadViewOfAnOversizedHole, LandingMarkerPullEnds)
{
    // Spans of 40000 units wrap in 16 bits and put the layout origin far off
    // the screen, where the pull towards it settles without ever arriving.
    fresh_display();
    set_hole({-20000, -20000}, {20000, 20000}, {-20000, 20000, -20000, 20000});
    draw_hole_preview();
    // Precondition: the origin lies off the right of the screen, the case in which the pull must
    // still finish.
    ASSERT_GT(map_layout.origin_col, 600);
    landing_point = {0, 0};
    draw_on_hidden();
    draw_hole_map();
    SUCCEED() << "returned";
}

TEST_F(OverheadView, ShowHoleMapLeavesTheMapUntouched)
{
    landing_point = {600, 3000};
    uint8_t before[map_rows * map_width_bytes];
    for (int i = 0; i < map_rows * map_width_bytes; ++i)
        before[i] = video.planes[1][map_image + i];
    uint16_t shown = page_state.show_start;
    // show_hole_map flips the pages, so the marker and frame are read through shown_pixel. The
    // marker is drawn without writing into map_image.
    show_hole_map();
    EXPECT_NE(page_state.show_start, shown);
    ScreenPoint m = to_map(600, 3000);
    EXPECT_EQ(shown_pixel(m.x, m.y - 3), 15);
    EXPECT_EQ(shown_pixel(100, 100), 2);
    int changed = 0;
    for (int i = 0; i < map_rows * map_width_bytes; ++i)
        changed += before[i] != video.planes[1][map_image + i];
    EXPECT_EQ(changed, 0);
}

} // namespace
