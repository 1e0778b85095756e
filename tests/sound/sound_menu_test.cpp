/*
 * Drives the sound-setup menu through scripted keys on the test host and checks what it leaves on
 * the shown page and in game.sound_flags. Each test starts from fresh_menu, loads a key script,
 * runs the menu and then confirms that the menu took exactly that script. box() reads an option
 * box back from the screen: its paper from its top-left pixel, its ink from the first pixel of
 * another colour, and its text by matching cells against the glyph table. The last test fills all
 * video memory with pseudo-random bytes and checks that the keep-view menu changes only the page
 * it draws on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"
#include "platform/test_host.h"
#include "sound/sound_menu.h"
#include "support/support.h"

namespace {

void fresh_menu()
{
    reset_game_state();
    test_host_reset();
    video_init();
    // The glyph table must be built before cell_glyph can match anything against it.
    build_glyph_table(&glyph_table);
}

void keys(const std::string& script)
{
    // The trailing " z" is a sentinel key. A menu that read one key too many would swallow it, and
    // one that read too few would leave a script key ahead of it, so expect_keys_used_up fails
    // either way.
    ASSERT_EQ(test_host_load_script((script + " z").c_str()), 1) << test_host_error();
}

void expect_keys_used_up()
{
    EXPECT_EQ(host_read_key(), 'z') << "the menu took more or fewer keys than its script";
}

uint8_t shown(int x, int y)
{
    // Reads the page at page_state.show_start, so the tests check what is on screen rather than
    // the page being drawn.
    return page_pixel(page_state.show_start, x, y);
}

// What a value box shows: its colour, and the colour and text of its value
// ("on", "off", "yes") read from the ink of the first cell.
struct Box {
    int paper;
    int ink;
    std::string text;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "{paper " << b.paper << ", ink " << b.ink << ", " << b.text << "}";
}

// Compares the 8x8 cell at pixel row `row` and byte column `byte` with each glyph in turn. A pixel
// counts as set when it differs from paper, so any ink colour matches. It returns the first glyph
// that agrees on all 64 pixels, or -1. For example, cell (10, 30) covers x 240..247 and y 10..17.
int cell_glyph(int row, int byte, int paper)
{
    for (int g = 0; g < glyph_count; ++g) {
        bool same = true;
        for (int r = 0; r < 8 && same; ++r)
            for (int b = 0; b < 8 && same; ++b) {
                // Bit 7 of a glyph row is the leftmost pixel, hence 0x80 >> b.
                bool set = (glyph_table.rows[8 * g + r] & (0x80 >> b)) != 0;
                same = set == (shown(8 * byte + b, row + r) != paper);
            }
        if (same)
            return g;
    }
    return -1;
}

Box box(int line)
{
    int top = 55 + 40 * line;
    Box b = {shown(8 * 50, top), -1, ""};
    // Ink is the first pixel in byte 51 (x 408..415), rows top+5..top+12, that differs from the
    // paper. The loop stops once ink is found, and ink stays -1 if the cell is bare.
    for (int x = 8 * 51; x < 8 * 52 && b.ink < 0; ++x)
        for (int y = top + 5; y < top + 13; ++y)
            if (shown(x, y) != b.paper)
                b.ink = shown(x, y);
    // Reads three cells from byte 51. Only glyphs 10..35 are taken as the letters 'a'..'z', so the
    // blank third cell of "on" adds nothing.
    for (int i = 0; i < 3; ++i) {
        int g = cell_glyph(top + 5, 51 + i, b.paper);
        if (g >= 10 && g <= 35)
            b.text += static_cast<char>('a' + g - 10);
    }
    // The box is 5 bytes by 21 rows.
    EXPECT_EQ(shown(8 * 55 - 1, top + 20), b.paper);
    // The pixels just right of the box (x 440) and just below it (row top+21) must be background
    // 8, which pins the box's size.
    EXPECT_EQ(shown(8 * 55, top + 20), 8);
    EXPECT_EQ(shown(8 * 50, top + 21), 8);
    return b;
}

// Each look pairs a paper and ink with a text. A lit box and a plain box of the same option differ
// only in paper and ink.
const Box on_lit = {10, 15, "on"};
const Box on = {0, 10, "on"};
const Box off_lit = {4, 15, "off"};
const Box off = {0, 4, "off"};
const Box yes_lit = {10, 15, "yes"};
const Box yes = {0, 10, "yes"};

} // namespace

TEST(SoundMenu, FirstScreen)
{
    fresh_menu();
    keys("Enter Enter Enter Enter");
    // Four Enters with no Space leave every option on, so the flags stay 7.
    sound_setup_menu();
    expect_keys_used_up();
    // Lines 1 to 3 are back to plain; the submit line is lit.
    EXPECT_EQ(box(0), on);
    EXPECT_EQ(box(1), on);
    EXPECT_EQ(box(2), on);
    EXPECT_EQ(box(3), yes_lit);
    // Both corner pixels, (0,0) and (639,349), are the menu background.
    EXPECT_EQ(shown(0, 0), 8);
    EXPECT_EQ(shown(639, 349), 8);
    // The cells checked here are read against the background 8 as paper: the heading and letters
    // of the option lines.
    EXPECT_EQ(cell_glyph(10, 30, 8), glyph_index('s'));
    EXPECT_EQ(shown(8 * 30 + 1, 10), 15); // white on dark grey
    EXPECT_EQ(cell_glyph(60, 10, 8), glyph_index('t'));
    EXPECT_EQ(cell_glyph(180, 28, 8), glyph_index('e'));
    EXPECT_EQ(cell_glyph(240, 20, 8), glyph_index('u'));
    EXPECT_EQ(cell_glyph(240, 62, 8), glyph_index('e'));
    EXPECT_EQ(shown(8 * 20 + 1, 240), 12); // red text on dark grey
    EXPECT_EQ(game.sound_flags, 7);
}

TEST(SoundMenu, OptionBoxes)
{
    // The four looks of an option, drawn as the menu draws them.
    struct Case {
        // The flags before drawing. A nonzero highlighted draws the lit look. A nonzero toggle
        // flips the option's bit first, so the box shows the new state: 7 with toggle gives off
        // and flags 6.
        uint8_t flags;
        int16_t highlighted;
        int16_t toggle;
        Box want;
        uint8_t flags_after;
    } cases[] = {
        {7, 1, 0, on_lit, 7}, {7, 0, 0, on, 7},      {6, 1, 0, off_lit, 6},
        {6, 0, 0, off, 6},    {7, 1, 1, off_lit, 6}, {6, 0, 1, on, 7},
    };
    for (const Case& c : cases) {
        fresh_menu();
        // Filling the whole page with 8 gives box() the background its edge checks expect.
        set_fill_colour(8);
        fill_block(0, page_bytes, 0, 1);
        end_fill_colour();
        game.sound_flags = c.flags;
        // At 80 bytes a row, this offset is row 55, byte 50, the box box(0) reads.
        draw_sound_option(80 * 55 + 50, sound_tree_tone, c.highlighted, c.toggle);
        EXPECT_EQ(box(0), c.want);
        EXPECT_EQ(game.sound_flags, c.flags_after);
    }
}

TEST(SoundMenu, KeysToggleMoveAndSubmit)
{
    struct Case {
        // Keys pressed, the flags the menu must leave, and the look of all four lines afterwards.
        const char* keys;
        uint8_t flags;
        std::vector<Box> boxes;
    } cases[] = {
        {"Down Down Down Enter", 7, {on, on, on, yes_lit}},
        {"Space Enter Space Enter Space Enter Enter", 0, {off, off, off, yes_lit}},
        {"Space Space Enter Enter Enter Enter", 7, {on, on, on, yes_lit}},
        {"Down Space Enter Enter Enter", 5, {on, off, on, yes_lit}},
        {"Up Up Space Enter Enter Enter Enter", 6, {off, on, on, yes_lit}}, // line 1 stays on Up
        {"Down Down Down Down Space Enter",
         7,
         {on, on, on, yes_lit}}, // the submit line stays, space does nothing
        {"Down Down Down Up Space Down Enter", 3, {on, on, off, yes_lit}},
        {"x Esc Left Enter Enter Enter Enter", 7, {on, on, on, yes_lit}},
    };
    for (const Case& c : cases) {
        fresh_menu();
        keys(c.keys);
        sound_setup_menu();
        expect_keys_used_up();
        EXPECT_EQ(game.sound_flags, c.flags) << c.keys;
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(box(line), c.boxes[line]) << c.keys << ", line " << line + 1;
    }
}

TEST(SoundMenu, GameViewComesBackExactly)
{
    fresh_menu();
    // A picture in every plane of both pages and of the store above them.
    uint32_t seed = 12345;
    // A linear congruential sequence fills 4 planes of 65536 bytes with bits 16..23 of the seed,
    // so the picture is the same on every run.
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 65536; ++i) {
            seed = seed * 1103515245u + 12345u;
            video.planes[p][i] = static_cast<uint8_t>(seed >> 16);
        }
    // Runs the menu once with each page shown.
    for (int shown_page = 0; shown_page < 2; ++shown_page) {
        page_state.show_start = video.display_start = static_cast<uint16_t>(shown_page * page1_offset);
        draw_on_shown();
        uint16_t view = page_state.show_start;
        // The page not shown: a view at 0 gives page1_offset, and a view at page1_offset gives 0.
        uint16_t other = static_cast<uint16_t>(page1_offset - view);
        std::vector<uint8_t> before[4];
        for (int p = 0; p < 4; ++p)
            before[p].assign(video.planes[p], video.planes[p] + 65536);

        keys("Space Enter Enter Enter Enter");
        sound_setup_menu_keep_view();
        expect_keys_used_up();
        EXPECT_EQ(game.sound_flags, shown_page ? 7 : 6);
        EXPECT_EQ(page_state.show_start, view);
        EXPECT_EQ(video.display_start, view);
        EXPECT_EQ(page_state.draw_base, view);
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 65536; ++i) {
                // Only the other page's page_bytes may change. The shown page and memory beyond
                // both pages must match byte for byte.
                if (i >= other && i < other + page_bytes)
                    continue;
                ASSERT_EQ(video.planes[p][i], before[p][i]) << "plane " << p << " offset " << i;
            }
        // The menu went to the other page.
        EXPECT_EQ(page_pixel(other, 0, 0), 8);
        // Row 175, byte 50 is the top of the submit box, lit with paper 10 as yes_lit.
        EXPECT_EQ(page_pixel(other, 8 * 50, 175), 10);
    }
}
