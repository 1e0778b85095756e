#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random.h"
#include "display/draw.h"
#include "display/shown_page.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"
#include "platform/host_control.h"
#include "platform/png_writer.h"
#include "platform/test_host.h"
#include "support/support.h"

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        video_init();
        draw_on_shown();
        build_glyph_table(&glyph_table);
        clip_window = {0, 640, 0, 350};
    }

    static void box(int row, int byte, int bytes, int rows, uint8_t colour)
    {
        set_fill_colour(colour);
        fill_block(static_cast<uint16_t>(draw_page_offset() + 80 * row + byte), static_cast<uint16_t>(bytes),
                   80, static_cast<uint16_t>(rows));
        end_fill_colour();
    }

    // The cell at (row, byte) as eight rows of '#' where the pixel has colour
    // `ink` and '.' where it has `paper`; anything else shows as '?'.
    static std::string cell(int row, int byte, uint8_t ink, uint8_t paper, int width = 8, int height = 8)
    {
        std::string s;
        for (int y = 0; y < height; ++y) {
            s += '\n';
            for (int x = 0; x < width; ++x) {
                uint8_t c = page_pixel(page_state.draw_base, 8 * byte + x, row + y);
                s += c == ink ? '#' : c == paper ? '.' : '?';
            }
        }
        return s;
    }

    static std::string glyph_art(int g, int scale = 1)
    {
        std::string s;
        for (int y = 0; y < 8 * scale; ++y) {
            s += '\n';
            for (int x = 0; x < 8 * scale; ++x)
                s += (glyph_table.rows[8 * g + y / scale] & (0x80 >> (x / scale))) ? '#' : '.';
        }
        return s;
    }

    // What page_region_text shows for a region of one colour.
    static std::string uniform(int width, int height, char colour)
    {
        std::string s;
        for (int y = 0; y < height; ++y)
            s += "\n" + std::string(static_cast<size_t>(width), colour);
        return s;
    }

    static bool ink(int g, int x, int y)
    {
        return x >= 0 && x < 8 && y >= 0 && y < 8 && (glyph_table.rows[8 * g + y] & (0x80 >> x));
    }
};

TEST_F(Text, GlyphSetIsDistinctAndInStyle)
{
    for (int a = 0; a < glyph_count; ++a)
        for (int b = a + 1; b < glyph_count; ++b)
            EXPECT_NE(std::memcmp(&glyph_table.rows[8 * a], &glyph_table.rows[8 * b], 8), 0)
                << "glyphs " << a << " and " << b << " are the same";
    for (int g = 0; g < glyph_count; ++g) {
        bool any = false;
        for (int r = 0; r < 8; ++r)
            any = any || glyph_table.rows[8 * g + r] != 0;
        EXPECT_EQ(any, g != glyph_blank) << "glyph " << g;
    }
    // Digits and letters stand on the full height of the cell.
    for (int g = 0; g < 36; ++g) {
        EXPECT_NE(glyph_table.rows[8 * g], 0) << "glyph " << g << " top row";
        EXPECT_NE(glyph_table.rows[8 * g + 7], 0) << "glyph " << g << " bottom row";
    }
    // The zero is slashed: it differs from the letter o inside the ring only.
    EXPECT_EQ(glyph_table.rows[0], glyph_table.rows[8 * 24]);
    EXPECT_NE(std::memcmp(&glyph_table.rows[0], &glyph_table.rows[8 * 24], 8), 0);
    // The hole numbers keep a one-pixel 1 in columns 0..2.
    for (int g = 37; g <= 45; ++g)
        for (int y = 2; y < 8; ++y)
            EXPECT_EQ(glyph_table.rows[8 * g + y] & 0xE0, 0x40) << "glyph " << g << " row " << y;
}

// The twelve arrowheads turn by 30 degrees from glyph to glyph: a half turn
// is six glyphs on, a quarter turn three, and a left-right mirror image
// mirrors the clock position. Shapes are compared up to a shift in the cell.
std::vector<std::pair<int, int>> ink_points(int g, int turn_quarters, bool mirror)
{
    std::vector<std::pair<int, int>> pts;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (glyph_table.rows[8 * g + y] & (0x80 >> x)) {
                int px = mirror ? -x : x, py = y;
                for (int q = 0; q < turn_quarters; ++q) {
                    int t = px; // a quarter turn clockwise on the screen
                    px = -py;
                    py = t;
                }
                pts.push_back({px, py});
            }
    int minx = 99, miny = 99;
    for (auto& p : pts) {
        minx = std::min(minx, p.first);
        miny = std::min(miny, p.second);
    }
    for (auto& p : pts) {
        p.first -= minx;
        p.second -= miny;
    }
    std::sort(pts.begin(), pts.end());
    return pts;
}

TEST_F(Text, ArrowheadsPointAroundTheClock)
{
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(ink_points(50 + k, 1, false), ink_points(50 + (k + 3) % 12, 0, false))
            << "quarter turn of " << 50 + k;
        EXPECT_EQ(ink_points(50 + k, 2, false), ink_points(50 + (k + 6) % 12, 0, false))
            << "half turn of " << 50 + k;
        EXPECT_EQ(ink_points(50 + k, 0, true), ink_points(50 + (12 - k) % 12, 0, false))
            << "mirror of " << 50 + k;
    }
    // 50 points down: an open V whose top row has two strokes and whose
    // lowest row is a single tip.
    int top = 0, bottom = 7;
    while (glyph_table.rows[8 * 50 + top] == 0)
        ++top;
    while (glyph_table.rows[8 * 50 + bottom] == 0)
        --bottom;
    EXPECT_EQ(__builtin_popcount(glyph_table.rows[8 * 50 + bottom]), 1);
    EXPECT_EQ(glyph_table.rows[8 * 50 + top] & 0x10, 0) << "the V is open at the top";
    // 51 points to seven o'clock, 61 to five: 51's ink leans left and down.
    int sum51 = 0, sum61 = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            sum51 += ink(51, x, y) ? x : 0;
            sum61 += ink(61, x, y) ? x : 0;
        }
    EXPECT_LT(sum51, sum61);
    // 46..49: arrows up, down, left, right; each pair mirrors, and the tips
    // sit at the top, the bottom, the left and the right.
    EXPECT_EQ(ink_points(46, 2, true), ink_points(47, 0, false));
    EXPECT_EQ(ink_points(48, 0, true), ink_points(49, 0, false));
    EXPECT_EQ(glyph_table.rows[8 * 46], 0x30);
    EXPECT_EQ(glyph_table.rows[8 * 47 + 7], 0x30);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(ink(48, 0, y), y == 3 || y == 4) << "left arrow row " << y;
        EXPECT_EQ(ink(49, 6, y), y == 3 || y == 4) << "right arrow row " << y;
    }
}

TEST_F(Text, CharacterMapping)
{
    const struct {
        char c;
        int glyph;
    } cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'n', 23}, {'z', 35}, {'.', 62},   {'?', 63},
                 {'-', 65}, {',', 66}, {'=', 67}, {'$', 68}, {')', 69}, {'(', 70},   {' ', 36},
                 {'A', 36}, {'Z', 36}, {':', 36}, {'!', 36}, {'"', 36}, {'\x80', 36}};
    for (const auto& c : cases)
        EXPECT_EQ(glyph_index(c.c), c.glyph) << "character " << static_cast<int>(c.c);
}

TEST_F(Text, TextMixesWithTheBackgroundByPlaneMask)
{
    const struct {
        uint8_t background, colour, ink, paper;
    } cases[] = {
        {0, 13, 13, 0}, // on black: the colour on black
        {1, 14, 15, 1}, // yellow on blue: ink 15, the blue stays
        {6, 15, 15, 0}, // white replaces the whole cell
        {5, 2, 7, 5},   // green on magenta
        {12, 4, 12, 8}, // red on light red: its plane is cleared around the ink
    };
    for (const auto& c : cases) {
        SetUp();
        box(100, 10, 10, 8, c.background);
        draw_text(80 * 100 + 10, "Ab=:", c.colour);
        EXPECT_EQ(video.map_mask, 15);
        // A capital shows as a blank cell, '=' as a double quotation mark,
        // ':' as a blank.
        EXPECT_EQ(cell(100, 10, c.ink, c.paper), glyph_art(glyph_blank));
        EXPECT_EQ(cell(100, 11, c.ink, c.paper), glyph_art(11));
        EXPECT_EQ(cell(100, 12, c.ink, c.paper), glyph_art(67));
        EXPECT_EQ(cell(100, 13, c.ink, c.paper), glyph_art(glyph_blank));
        EXPECT_EQ(cell(100, 14, 99, c.background), glyph_art(glyph_blank)) << "past the text";
    }
}

TEST_F(Text, TrailingSpacesEraseALongerMessage)
{
    draw_text(80 * 20 + 5, "long message", 10);
    draw_text(80 * 20 + 5, "short       ", 10);
    EXPECT_EQ(page_region_text(0, 8 * 10, 20, 56, 8), uniform(56, 8, '0'));
    EXPECT_EQ(cell(20, 9, 10, 0), glyph_art(29));
}

TEST_F(Text, XorTextTwiceRestoresTheScreen)
{
    for (int i = 0; i < 16; ++i)
        box(40, 20 + i, 1, 8, static_cast<uint8_t>(i));
    const std::string before = page_region_text(0, 8 * 18, 38, 8 * 20, 12);
    draw_text_xor(80 * 40 + 20, "great shot.,=?", 1);
    EXPECT_EQ(video.map_mask, 15);
    EXPECT_EQ(video.read_map, 1);
    // Ink pixels change by exclusive-or with plane 1's value 2, others stay.
    for (int i = 0; i < 14; ++i) {
        uint8_t bg = static_cast<uint8_t>(i);
        uint8_t inked = static_cast<uint8_t>(bg ^ 2);
        int g = i < 5    ? glyph_index("great"[i])
                : i < 6  ? glyph_blank
                : i < 10 ? glyph_index("shot"[i - 6])
                         : glyph_blank;
        EXPECT_EQ(cell(40, 20 + i, inked, bg), glyph_art(g)) << "cell " << i;
    }
    draw_text_xor(80 * 40 + 20, "great shot.,=?", 1);
    EXPECT_EQ(page_region_text(0, 8 * 18, 38, 8 * 20, 12), before);
}

TEST_F(Text, LargeTextDoublesEachPixelAndStops)
{
    box(200, 10, 20, 16, 1);
    draw_text_large(80 * 200 + 10, "n1 w.zz", 14);
    EXPECT_EQ(video.map_mask, 15);
    EXPECT_EQ(cell(200, 10, 15, 1, 16, 16), glyph_art(23, 2));
    EXPECT_EQ(cell(200, 12, 15, 1, 16, 16), glyph_art(1, 2));
    EXPECT_EQ(cell(200, 14, 15, 1, 16, 16), glyph_art(glyph_blank, 2));
    EXPECT_EQ(cell(200, 16, 15, 1, 16, 16), glyph_art(32, 2));
    // Stopped at the full stop: the rest of the box is untouched.
    EXPECT_EQ(page_region_text(0, 8 * 18, 200, 96, 16), uniform(96, 16, '1'));

    SetUp();
    draw_text_large(80 * 200 + 10, "Abc", 14);
    EXPECT_EQ(page_region_text(0, 0, 195, 640, 30), uniform(640, 30, '0'));
    EXPECT_EQ(video.map_mask, 15);
}

TEST_F(Text, GlyphRunInColourTwelveUpToTheFirstNegative)
{
    box(60, 30, 6, 8, 3);
    const int8_t run[] = {23, 36, 1, -1, 5, 5};
    draw_glyph_run(80 * 60 + 30, run);
    EXPECT_EQ(video.map_mask, 15);
    // Colour 12 over cyan: ink 15, the cell keeps cyan's planes outside 12.
    EXPECT_EQ(cell(60, 30, 15, 3), glyph_art(23));
    EXPECT_EQ(cell(60, 31, 15, 3), glyph_art(glyph_blank));
    EXPECT_EQ(cell(60, 32, 15, 3), glyph_art(1));
    EXPECT_EQ(page_region_text(0, 8 * 33, 60, 24, 8), uniform(24, 8, '3')) << "nothing after the end";
}

TEST_F(Text, ContinuePromptAndKeyWait)
{
    reset_game_state();
    test_host_reset();
    game.player_count = 2;
    game.current_player = 1;
    std::strcpy(game.players[1].name, "ruth");
    draw_on_hidden(); // the prompt goes on the shown page whatever was chosen
    const uint16_t shown_before = page_state.show_start;
    const uint16_t random_before = game.random_state;
    test_host_type_key('a'); // typed before the prompt: discarded
    test_host_push_key('x'); // the answer to the prompt
    wait_any_key();
    // Drawn on the page that was shown, which is now hidden after the flip.
    EXPECT_NE(page_state.show_start, shown_before);
    EXPECT_EQ(page_state.draw_on_shown, 1);
    EXPECT_EQ(page_state.draw_base, page_state.show_start);
    EXPECT_NE(game.random_state, random_before) << "the wait steps the random register";
    for (int poll = 0; poll < 4; ++poll)
        EXPECT_EQ(host_key_waiting(), 0) << "both keys are taken";
    // The cells as ink ('#', colour 13) or not, against the glyphs of the text.
    auto drawn = [&](int row, int byte, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    out += page_pixel(shown_before, 8 * (byte + i) + x, row + y) == 13 ? '#' : '.';
        return out;
    };
    auto expected = [&](const std::string& text) {
        std::string out;
        for (char c : text)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    out += ink(glyph_index(c), x, y) ? '#' : '.';
        return out;
    };
    EXPECT_EQ(drawn(310, 35, 4), expected("ruth"));
    EXPECT_EQ(drawn(330, 27, 25), expected("press any key to continue"));
}

// A picture of the whole font for looking at: every glyph with its number,
// at normal and double size, then text in a few settings.
TEST_F(Text, ContactSheet)
{
    box(0, 0, 80, 350, 0);
    char label[4];
    for (int g = 0; g < glyph_count; ++g) {
        int row = 4 + (g / 13) * 22;
        int byte = 1 + (g % 13) * 6;
        std::snprintf(label, sizeof label, "%02d", g);
        draw_text(static_cast<uint16_t>(80 * row + byte), label, 7);
        draw_glyph(static_cast<uint16_t>(80 * (row + 4) + byte + 2), static_cast<uint8_t>(g), 15);
        set_plane_mask(14);
        draw_glyph_large(static_cast<uint16_t>(80 * row + byte + 3), static_cast<uint8_t>(g));
        set_plane_mask(15);
    }
    draw_text_large(80 * 140 + 2, "golvantrix 0123456789", 10);
    draw_text(80 * 162 + 2, "the quick brown fox jumps over the lazy dog.", 15);
    draw_text(80 * 174 + 2, "0123456789 ()$-,=?. hole 18 par 4", 11);
    box(186, 2, 40, 12, 1);
    draw_text(80 * 188 + 4, "yellow text on blue", 14);
    box(186, 44, 34, 12, 4);
    draw_text(80 * 188 + 46, "white on red", 15);
    box(202, 2, 40, 12, 10);
    draw_text_xor(80 * 204 + 4, "great shot  out of bounds", 1);
    const int8_t run[] = {37, 36, 38, 36, 39, 36, 40, 36, 41, 36, 42, 36, 43, 36, 44, 36, 45, -1};
    draw_glyph_run(80 * 204 + 44, run);
    const int8_t winds[] = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 36, 46, 47, 48, 49, 36, 64, -1};
    draw_glyph_run(80 * 218 + 2, winds);
    for (int k = 0; k < 12; ++k) {
        set_plane_mask(11);
        draw_glyph_large(static_cast<uint16_t>(80 * 232 + 2 + 3 * k), static_cast<uint8_t>(50 + k));
        set_plane_mask(15);
    }
    const ScreenPoint tri[] = {{560, 230}, {500, 300}, {620, 300}};
    fill_polygon(tri, 3, 2);
    draw_line(20, 270, 200, 340, 12);
    draw_line(220, 340, 260, 270, 13);
    game.current_player = 0;
    std::strcpy(game.players[0].name, "tester");
    draw_continue_prompt();

    const std::string path = test_out_dir() + "/glyph_sheet.png";
    ASSERT_EQ(host_write_shown_page_png(path.c_str()), 1);
    // A three-times enlargement for close inspection.
    std::vector<uint8_t> page(640 * 350), big(3 * 640 * 3 * 350);
    shown_page_image(page.data());
    for (int y = 0; y < 3 * 350; ++y)
        for (int x = 0; x < 3 * 640; ++x)
            big[static_cast<size_t>(y) * 1920 + static_cast<size_t>(x)] =
                page[static_cast<size_t>(y / 3) * 640 + static_cast<size_t>(x / 3)];
    const std::string big_path = test_out_dir() + "/glyph_sheet_x3.png";
    ASSERT_EQ(write_png_indexed(big_path.c_str(), big.data(), 1920, 1050), 1);
}

} // namespace

TEST(Digits, SplitByThousandsHundredsTensAndUnits)
{
    struct Case {
        int16_t value;
        Digits d;
    } cases[] = {
        {0, {0, 0, 0, 0}},    {7, {0, 0, 0, 7}},    {105, {0, 1, 0, 5}},    {350, {0, 3, 5, 0}},
        {9999, {9, 9, 9, 9}}, {1000, {1, 0, 0, 0}}, {32767, {32, 7, 6, 7}},
    };
    for (const Case& c : cases) {
        Digits d = split_digits(c.value);
        EXPECT_EQ(d.thousands, c.d.thousands) << c.value;
        EXPECT_EQ(d.hundreds, c.d.hundreds) << c.value;
        EXPECT_EQ(d.tens, c.d.tens) << c.value;
        EXPECT_EQ(d.units, c.d.units) << c.value;
    }
}
