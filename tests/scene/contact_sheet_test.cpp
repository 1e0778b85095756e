// Pictures of the 3-D view on every hole of the built-in course, shrunk into
// contact sheets for looking over: from the tee with palms, from the tee with
// pines, and from 250 yards out. Each view is also checked for what must hold
// on any hole: projected ground corners stay on the page and nothing spills
// over the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "course/hole_loader.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "scene/hole_view.h"
#include "scene/view_fixture.h"
#include "support/support.h"

namespace {

// Eighteen holes fill the three-by-six sheet exactly, one cell per hole in hole order.
constexpr int holes = 18;
// Each cell takes every second pixel of the 640 by 350 page, so a cell is 320 by 175 and a whole
// sheet is 960 by 1050.
constexpr int shrink = 2;
constexpr int cell_w = 640 / shrink;
constexpr int cell_h = 350 / shrink;
constexpr int sheet_cols = 3;
constexpr int sheet_rows = 6;

// The built course sits next to the test output folder: <build>/game.
std::string game_dir()
{
    // The last path component of the output folder is replaced by game, so build/out gives
    // build/game; with no slash at all it falls back to ./game.
    std::string out = test_out_dir();
    size_t slash = out.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : out.substr(0, slash)) + "/game";
}

// Whether the load worked is read only from game.game_over staying 0 after load_hole, so a failed
// earlier load must not have left it set.
bool load(int number)
{
    char name[hole_name_bytes];
    std::snprintf(name, sizeof name, "tessary.%d", number);
    load_hole(name);
    return game.game_over == 0;
}

// A polygon's header slot holds its corner count in a, and the corners follow in the next slots as
// (a, b) hole coordinates. The ring buffers assume no polygon has more corners than
// clip_buffer_points. Clipped corners must project with x from 0 to 640 inclusive and y from 0 to
// 349.
void check_ground_corners(int number)
{
    ViewPoint ring[clip_buffer_points];
    ViewPoint clipped[clip_buffer_points];
    for (int k = 0; k < hole.polygon_count; ++k) {
        int header = hole_polygon_header(k);
        ASSERT_GE(header, 0);
        int n = hole.polygon_slots[header].a;
        for (int i = 0; i < n; ++i)
            ring[i] = to_view(hole.polygon_slots[header + 1 + i].a, hole.polygon_slots[header + 1 + i].b);
        int m = clip_to_frustum(ring, static_cast<int16_t>(n), clipped);
        for (int i = 0; i < m; ++i) {
            ScreenPoint p = project_point(clipped[i].lateral, clipped[i].depth);
            ASSERT_TRUE(p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y < 350)
                << "hole " << number << " polygon " << k << " corner " << p.x << "," << p.y;
        }
    }
}

// After the view is drawn, the frame margins must still be colour 4 everywhere, so any ground,
// tree or backdrop pixel drawn past the window fails here. The right margin is checked one row
// shorter than the left.
void check_frame(int number)
{
    for (int y = 35; y < 348; ++y)
        for (int x = 40; x < 64; ++x)
            ASSERT_EQ(drawn(x, y), 4) << "hole " << number << " left margin " << x << "," << y;
    for (int y = 35; y < 347; ++y)
        for (int x = 632; x < 640; ++x)
            ASSERT_EQ(drawn(x, y), 4) << "hole " << number << " right margin " << x << "," << y;
}

// The camera is set up before the corner check because to_view and the projections read it.
// current_hole is zero-based, hence number - 1.
void draw_view_from(int number, HolePoint ball, int16_t tree_kind)
{
    game.tree_kind = tree_kind;
    game.ball = ball;
    game.aim = hole.pin;
    game.current_hole = static_cast<int16_t>(number - 1);
    setup_camera();
    check_ground_corners(number);
    draw_hole_view();
    check_frame(number);
    char label[16];
    std::snprintf(label, sizeof label, "hole %d", number);
    draw_text(13 * 80 + 62, label, 15);
}

void paste(std::vector<uint8_t>& sheet, int index)
{
    // Cells run left to right, then down: index 4, hole 5, lands in column 1, row 1, at pixel
    // (320, 175) of the sheet.
    const int ox = (index % sheet_cols) * cell_w;
    const int oy = (index / sheet_cols) * cell_h;
    for (int y = 0; y < cell_h; ++y)
        for (int x = 0; x < cell_w; ++x)
            sheet[static_cast<size_t>((oy + y) * cell_w * sheet_cols + ox + x)] =
                drawn(x * shrink, y * shrink);
}

void write_page(const std::string& path)
{
    std::vector<uint8_t> image(640 * 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            image[static_cast<size_t>(y * 640 + x)] = drawn(x, y);
    // write_png_indexed is expected to return 1 on success.
    EXPECT_EQ(write_png_indexed(path.c_str(), image.data(), 640, 350), 1);
}

} // namespace

TEST(ContactSheets, EveryHoleFromTheTeeAndFromTheFairway)
{
    fresh_view();
    // The test is skipped, not failed, when the game folder cannot be set or hole 1 does not load.
    if (!files_set_game_dir(game_dir().c_str()) || !load(1))
        GTEST_SKIP() << "the course is not built in " << game_dir();

    game.player_count = 1;
    std::snprintf(game.players[0].name, name_bytes, "view");
    game.players[0].ball_colour = 15;
    wind = WindState{0.6f, 0.8f, 0.55f};

    const char* names[3] = {"tee_palm", "tee_pine", "fairway"};
    std::vector<uint8_t> sheets[3];
    // Sheets start all colour 0, so a cell left unpasted shows black.
    for (auto& s : sheets)
        s.assign(static_cast<size_t>(cell_w * sheet_cols * cell_h * sheet_rows), 0);
    const std::string out = test_out_dir();

    for (int number = 1; number <= holes; ++number) {
        ASSERT_TRUE(load(number)) << "hole " << number;
        for (int sheet = 0; sheet < 3; ++sheet) {
            HolePoint ball = hole.tee;
            if (sheet == 2) {
                // 250 yards along the line to the pin, or halfway on a short hole.
                double dx = hole.pin.x - hole.tee.x;
                double dy = hole.pin.y - hole.tee.y;
                double d = std::sqrt(dx * dx + dy * dy);
                // A line to the pin longer than 3300 puts the ball 3000 units out; a shorter one
                // puts it halfway. For example d = 2000 gives along = 1000, the midpoint, and d =
                // 4000 gives three quarters of the way.
                double along = d > 3300 ? 3000 : d / 2;
                ball = HolePoint{static_cast<int16_t>(hole.tee.x + dx * along / d),
                                 static_cast<int16_t>(hole.tee.y + dy * along / d)};
            }
            // Only sheet 1 draws pines (tree kind 1); the tee-palm and fairway sheets both draw
            // palms.
            draw_view_from(number, ball, static_cast<int16_t>(sheet == 1));
            paste(sheets[sheet], number - 1);
            // Full-size pages for each view are written only when this environment variable is
            // set, whatever its value.
            if (std::getenv("GOLV_VIEW_PAGES"))
                write_page(out + "/view_" + names[sheet] + "_" + std::to_string(number) + ".png");
        }
    }
    // Sheets are written only after every hole has been pasted, so a failed assert above leaves no
    // sheet files.
    for (int sheet = 0; sheet < 3; ++sheet) {
        std::string path = out + "/sheet_view_" + names[sheet] + ".png";
        EXPECT_EQ(
            write_png_indexed(path.c_str(), sheets[sheet].data(), cell_w * sheet_cols, cell_h * sheet_rows),
            1);
    }
}
