/*
 * Tests the green close-up view. It covers the mapping of hole units around the pin onto screen
 * pixels, the edge cuts and polygon clipping against the window (columns 64..632, rows 35..348),
 * the slope marks toggled into plane 3, and a full paint through the PaintedGreen fixture. Tests
 * that read pixels start from fresh_display, and call draw_on_hidden before drawing so that plane
 * reads and drawn_pixel look at the page that was drawn. Several expected values are worked by
 * hand to pin down truncation toward zero.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "map_fixture.h"
#include "scene/green_view.h"
#include "scene/hole_view.h"
#include "scene/wind.h"
#include "support/support.h"

namespace {

// Flattens the first n clipped points into (x, y) pairs so a whole polygon can be compared in one
// EXPECT_EQ; an n of zero gives an empty vector.
std::vector<std::pair<int, int>> as_pairs(const ScreenPoint* p, int n)
{
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(p[i].x, p[i].y);
    return v;
}

// With the pin at (1000, 5000), the pin lands on (344, 190). Across the hole, 150 units span 274
// columns, about 1.83 pixels a unit. Along it, one unit is one row, and rows fall as hole y grows.
// Both offsets truncate toward zero, so -1 gives column 343 and -55 gives row 244.
TEST(GreenView, ToGreenScreenScalesAcrossAndTruncates)
{
    fresh_display();
    hole.pin = {1000, 5000};
    struct {
        int16_t dx, dy, col, row;
    } cases[] = {
        {0, 0, 344, 190},    {150, 0, 618, 190}, {-150, 0, 70, 190},
        {0, 150, 344, 40},   {1, 0, 345, 190},  // 1.83 pixels
        {-1, 0, 343, 190},                      // toward zero, not down
        {75, -75, 481, 265}, {0, 55, 344, 136}, // 55 / 150 * 150 falls just short of 55
        {0, -55, 344, 244},
    };
    for (auto& c : cases) {
        ScreenPoint p = to_green_screen(static_cast<int16_t>(1000 + c.dx), static_cast<int16_t>(5000 + c.dy));
        EXPECT_EQ(p.x, c.col) << c.dx << "," << c.dy;
        EXPECT_EQ(p.y, c.row) << c.dx << "," << c.dy;
    }
}

// Each cut returns where segment p to q meets one window edge. The offset along the segment is
// truncated, not the result. For cut_left_edge from (0, 300) to (300, 100): y = 300 + (-200 * 64 /
// 300) = 300 - 42.67, which is kept as 258.
TEST(GreenView, CutsMeetTheEdgesTruncatingTowardZero)
{
    struct {
        ScreenPoint (*cut)(ScreenPoint, ScreenPoint);
        ScreenPoint p, q, expected;
    } cases[] = {
        {cut_bottom, {100, 400}, {0, 300}, {48, 348}},
        {cut_bottom, {0, 400}, {300, 100}, {52, 348}},
        {cut_top, {100, 0}, {400, 300}, {135, 35}},
        {cut_left_edge, {0, 300}, {300, 100}, {64, 258}},
        {cut_right_edge, {700, 100}, {400, 300}, {632, 145}},
    };
    for (auto& c : cases) {
        ScreenPoint r = c.cut(c.p, c.q);
        EXPECT_EQ(r.x, c.expected.x) << c.p.x << "," << c.p.y;
        EXPECT_EQ(r.y, c.expected.y) << c.p.x << "," << c.p.y;
    }
}

// The expected lists fix the order of points after clipping. A vertex lying on the bottom line is
// not doubled. A polygon covering the window comes back as its four corners, starting at the top
// right. One wholly outside yields no points.
TEST(GreenView, ClipToWindow)
{
    using P = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::vector<ScreenPoint> in;
        P expected;
    } cases[] = {
        {"inside, unchanged", {{100, 100}, {100, 200}, {200, 200}}, P{{100, 100}, {100, 200}, {200, 200}}},
        {"a corner on the bottom line is kept once",
         {{200, 300}, {200, 348}, {300, 400}, {400, 300}},
         P{{200, 300}, {200, 348}, {352, 348}, {400, 300}}},
        {"crossing the left edge",
         {{0, 100}, {200, 300}, {200, 100}},
         P{{64, 100}, {64, 164}, {200, 300}, {200, 100}}},
        {"wholly outside", {{0, 0}, {10, 0}, {10, 10}}, P{}},
        {"covering the window",
         {{-1000, -1000}, {-1000, 1000}, {1000, 1000}, {1000, -1000}},
         P{{632, 35}, {64, 35}, {64, 348}, {632, 348}}},
    };
    for (Case& c : cases) {
        ScreenPoint out[max_polygon_points];
        int16_t m = clip_to_window(c.in.data(), static_cast<int16_t>(c.in.size()), out);
        EXPECT_EQ(as_pairs(out, m), c.expected) << c.what;
    }
}

TEST(GreenView, ClipNeverOverrunsItsBuffer)
{
    // A comb of 199 teeth dipping below the window alternately: every tooth
    // adds a point in the bottom pass.
    ScreenPoint in[max_polygon_points - 1];
    for (int i = 0; i < max_polygon_points - 1; ++i)
        in[i] = {static_cast<int16_t>(100 + 2 * i), static_cast<int16_t>(i % 2 ? 400 : 300)};
    ScreenPoint out[max_polygon_points];
    // The input is one point short of the buffer, and each downward tooth would add crossings in
    // the bottom pass. The count must therefore stay within the buffer, and every point kept lies
    // at or above row 348.
    int16_t m = clip_to_window(in, max_polygon_points - 1, out);
    EXPECT_LE(m, max_polygon_points - 1);
    for (int i = 0; i < m; ++i)
        EXPECT_LE(out[i].y, 348);
}

// Paints columns 64..split-1 of the window colour 10 and the rest colour 2.
void paint_window(int split)
{
    // Rows 35..347 and columns 64..631 are the window. With split 632 the second span is empty and
    // the whole window is colour 10.
    for (int16_t y = 35; y < 348; ++y) {
        draw_span(y, 64, static_cast<int16_t>(split), 10);
        draw_span(y, static_cast<int16_t>(split), 632, 2);
    }
}

// Cells (row, byte) of the window where plane 3 holds glyph g toggled over
// an otherwise untoggled background.
std::set<std::pair<int, int>> marked_cells(int glyph)
{
    std::set<std::pair<int, int>> cells;
    // Bytes 8..78 are columns 64..631, at 8 pixels a byte and 80 bytes a row, and r stops where an
    // 8-row glyph would pass row 348. Only green cells can match: green plane 3 starts at 0xFF, so
    // a toggle leaves ~glyph there. A toggle on colour 2 would leave the glyph itself, and the
    // toggled count catches it instead.
    for (int b = 8; b < 79; ++b)
        for (int r = 35; r + 8 <= 348; ++r) {
            int match = 1;
            for (int i = 0; i < 8 && match; ++i)
                match = video.planes[3][page_state.draw_base + (r + i) * 80 + b] ==
                        static_cast<uint8_t>(~glyph_table.rows[8 * glyph + i]);
            if (match)
                cells.insert({r, b});
        }
    return cells;
}

TEST(GreenView, SlopeMarksSpreadByTheSteepness)
{
    struct Case {
        int16_t k;
        int split;
        std::set<std::pair<int, int>> expected;
    };
    std::vector<Case> cases;
    {
        // Steepest green: tested every 16 columns, rows 39, 49, ..., 329.
        Case c{9, 632, {}};
        // Row parity moves each row's first mark between columns 72 and 80, giving a staggered
        // grid with a 16-column step.
        int row = 0;
        for (int r = 39; r < 338; r += 10, ++row)
            for (int col = row % 2 ? 80 : 72; col <= 624; col += 16)
                c.expected.insert({r, col >> 3});
        cases.push_back(c);
        // Only where the tested pixel is green: the same grid left of 200.
        Case half{9, 200, {}};
        // A mark appears only where its tested pixel is green, so with colour 10 ending at column
        // 200 only the cells starting left of 200 remain.
        for (auto cell : c.expected)
            if (cell.second * 8 < 200)
                half.expected.insert(cell);
        cases.push_back(half);
    }
    // Flat green: every 88 columns on rows 39, 139 and 239.
    cases.push_back(Case{0, 632, {{39, 9},   {39, 20},  {39, 31},  {39, 42},  {39, 53},  {39, 64},  {39, 75},
                                  {139, 14}, {139, 25}, {139, 36}, {139, 47}, {139, 58}, {139, 69}, {239, 9},
                                  {239, 20}, {239, 31}, {239, 42}, {239, 53}, {239, 64}, {239, 75}}});
    for (const Case& c : cases) {
        fresh_display();
        draw_on_hidden();
        paint_window(c.split);
        draw_slope_marks(c.k, 0);
        EXPECT_EQ(marked_cells(50), c.expected) << "k " << c.k << " split " << c.split;
        // Nothing else of the window was toggled.
        int toggled = 0;
        for (int r = 35; r < 348; ++r)
            for (int b = 8; b < 79; ++b) {
                // Green bytes start at 0xFF and colour 2 bytes at 0x00, so any byte unlike its
                // background was toggled.
                uint8_t background = b * 8 < c.split ? 0xFF : 0x00;
                toggled += video.planes[3][page_state.draw_base + r * 80 + b] != background;
            }
        int ink_rows = 0;
        // Toggling with a zero glyph row changes nothing, so each mark adds only its inked rows to
        // the count.
        for (int i = 0; i < 8; ++i)
            ink_rows += glyph_table.rows[8 * 50 + i] != 0;
        EXPECT_EQ(toggled, static_cast<int>(c.expected.size()) * ink_rows) << "k " << c.k;
    }
}

TEST(GreenView, MarkShowsTheArrowOfTheSlopeDirection)
{
    for (int16_t index : {int16_t{0}, int16_t{4}, int16_t{8}}) {
        fresh_display();
        draw_on_hidden();
        paint_window(632);
        // The second argument selects glyph 50 + index. The first mark of the steep grid is at row
        // 39, byte 9 (column 72).
        draw_slope_marks(9, index);
        for (int r = 0; r < 8; ++r) {
            uint8_t plane3 = video.planes[3][page_state.draw_base + (39 + r) * 80 + 9];
            EXPECT_EQ(static_cast<uint8_t>(~plane3), glyph_table.rows[8 * (50 + index) + r])
                << index << " row " << r;
        }
    }
}

class PaintedGreen : public ::testing::Test {
protected:
    // The green (colour 10) is added after the fairway (colour 2) and holds the ball at (1000,
    // 4920). show_start is recorded first so the test can show that painting leaves the shown page
    // alone.
    void SetUp() override
    {
        fresh_display();
        game.player_count = 1;
        set_hole({1000, 1000}, {1000, 5000}, {900, 1100, 1000, 5100});
        // A green 100 units round the pin, on a fairway reaching far outside.
        add_polygon({{900, 1000}, {1100, 1000}, {1100, 5100}, {900, 5100}}, 2);
        add_polygon({{900, 4900}, {1100, 4900}, {1100, 5100}, {900, 5100}}, 10);
        green_slope = GreenSlope{5, 2, -0.433f, 0.25f};
        game.ball = {1000, 4920};
        shown_before = page_state.show_start;
        paint_green_view();
    }
    uint16_t shown_before = 0;
};

TEST_F(PaintedGreen, SetsTheViewStateAndDrawsOnTheHiddenPage)
{
    EXPECT_EQ(game.green_view, 1);
    EXPECT_EQ(pin_screen.x, 344);
    EXPECT_EQ(pin_screen.y, 190);
    EXPECT_EQ(slope_across, -0.433f);
    EXPECT_EQ(slope_along, 0.25f);
    EXPECT_EQ(page_state.show_start, shown_before);
    EXPECT_NE(page_state.draw_base, page_state.show_start);
}

TEST_F(PaintedGreen, TerrainCupAndGround)
{
    // The cup: a black disc of rows 188..192 with the pin's pixel at its centre.
    const struct {
        int row, x0, x1;
    } cup[] = {{188, 343, 345}, {189, 341, 347}, {190, 340, 348}, {191, 341, 347}, {192, 343, 345}};
    // The cup rows are 2, 6, 8, 6 and 2 pixels wide around column 344. The pixel just past each
    // row must not be black.
    for (auto& c : cup) {
        for (int x = c.x0; x < c.x1; ++x)
            EXPECT_EQ(drawn_pixel(x, c.row), 0) << x << "," << c.row;
        EXPECT_NE(drawn_pixel(c.x1, c.row), 0) << "cup row " << c.row << " ends before " << c.x1;
    }
    // Fairway below the green (hole y 4850 is row 340), ground outside it.
    EXPECT_EQ(drawn_pixel(344, 330), 2);
    // Hole x 880 lies 20 units left of the fairway. The ground there shows colour 0, then colour 6
    // in the next pixel.
    ScreenPoint left_of_fairway = to_green_screen(880, 5000);
    EXPECT_EQ(drawn_pixel(left_of_fairway.x, 100), 0);
    EXPECT_EQ(drawn_pixel(left_of_fairway.x + 1, 100), 6);
    // The green carries marks (plane 3 toggled: colour 2 ink on colour 10).
    int green = 0, marked = 0;
    // The green spans hole y 4900..5100, which is rows 290 up to 90, so colour 2 pixels inside
    // rows 92..289 are marks and not fairway.
    for (int y = 100; y < 280; ++y)
        for (int x = 200; x < 480; ++x) {
            uint8_t c = drawn_pixel(x, y);
            green += c == 10;
            marked += c == 2 && y > 91 && y < 290;
        }
    EXPECT_GT(green, 0);
    EXPECT_GT(marked, 0);
    EXPECT_EQ(drawn_pixel(10, 10), 4) << "frame";
}

} // namespace
