/*
 * Tests the score panel that draw_view_frame draws on the red band: the header of hole numbers,
 * rows of names with strokes and totals, the turn marker, and the wind speed and arrow. players()
 * fills in names and ball colours 9, 10, and so on. Each case starts from fresh_view, and cells
 * are read back by glyph index through cell_glyph, using the colour the text makes on the band.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "scene/frame.h"
#include "scene/panel.h"
#include "scene/view_fixture.h"

namespace {

constexpr uint8_t white_on_red = 15;  // colour 11 text on the band
constexpr uint8_t yellow_on_red = 14; // colour 10 text on the band

// The names start with distinct letters so WhoIsShown can tell a row's player by its first glyph;
// the ball colour is 9 + index.
void players(int count)
{
    game.player_count = static_cast<int16_t>(count);
    const char* names[] = {"ann", "bob", "cy", "dee"};
    for (int i = 0; i < count; ++i) {
        std::strcpy(game.players[i].name, names[i]);
        game.players[i].ball_colour = static_cast<uint8_t>(9 + i);
    }
}

void draw_panel()
{
    draw_view_frame(); // the red band, then the panel on it
}

int glyph_of(char c)
{
    return glyph_index(c);
}

} // namespace

TEST(Panel, HeaderAndScoreRow)
{
    fresh_view();
    players(1);
    game.current_hole = 2;
    game.players[0].strokes[0] = 4;
    game.players[0].strokes[1] = 10;
    game.players[0].strokes[2] = 0;
    game.players[0].total = 14;
    draw_panel();

    // Hole n sits at byte 11 + 2n. Numbers from 10 up take one glyph, 27 + n, so 10 is glyph 37
    // and 18 is glyph 45.
    EXPECT_EQ(cell_glyph(3, 13, yellow_on_red), 1);
    EXPECT_EQ(cell_glyph(3, 29, yellow_on_red), 9);
    EXPECT_EQ(cell_glyph(3, 31, yellow_on_red), 37); // 10 in one cell
    EXPECT_EQ(cell_glyph(3, 47, yellow_on_red), 45); // 18
    EXPECT_EQ(cell_glyph(3, 49, yellow_on_red), glyph_of('t'));

    // The upper row (row 13) shows hole 1 with 4 strokes and hole 2 with 10. The hole in play,
    // index 2 with no strokes yet, is blank. The total 14 fills bytes 50..52 with the hundreds
    // left blank.
    EXPECT_EQ(cell_glyph(13, 2, white_on_red), glyph_of('a'));
    EXPECT_EQ(cell_glyph(13, 13, white_on_red), 4);
    EXPECT_EQ(cell_glyph(13, 15, white_on_red), 37);
    EXPECT_EQ(cell_glyph(13, 17, white_on_red), glyph_blank);
    EXPECT_EQ(cell_glyph(13, 19, white_on_red), glyph_blank); // a hole not yet played
    EXPECT_EQ(cell_glyph(13, 50, white_on_red), glyph_blank);
    EXPECT_EQ(cell_glyph(13, 51, white_on_red), 1);
    EXPECT_EQ(cell_glyph(13, 52, white_on_red), 4);
    // Player 0 has the turn: the marker in the upper place, in the ball colour.
    EXPECT_EQ(drawn(8, 14), 9);
    EXPECT_EQ(drawn(15, 19), 9);
    // From row 20 down the band colour 4 returns: the marker covers rows 14..19 and columns 8..15.
    EXPECT_EQ(drawn(8, 20), 4);
    EXPECT_EQ(drawn(8, 24), 4);
}

TEST(Panel, Totals)
{
    struct Case {
        int16_t total, strokes_now;
        uint8_t holed;
        int hundreds, tens, units; // glyphs at bytes 50, 51, 52
    } cases[] = {
        {0, 0, 0, glyph_blank, glyph_blank, 0},
        {105, 0, 0, 1, 0, 5},
        {100, 5, 0, 1, 0, 5}, // the hole in play counts until it is holed
        {105, 5, 1, 1, 0, 5}, // once holed, total already has it
        {7, 3, 0, glyph_blank, 1, 0},
    };
    for (const Case& c : cases) {
        fresh_view();
        players(1);
        game.current_hole = 5;
        game.players[0].total = c.total;
        game.players[0].strokes[5] = c.strokes_now;
        game.players[0].holed = c.holed;
        draw_panel();
        EXPECT_EQ(cell_glyph(13, 50, white_on_red), c.hundreds) << c.total;
        EXPECT_EQ(cell_glyph(13, 51, white_on_red), c.tens) << c.total;
        EXPECT_EQ(cell_glyph(13, 52, white_on_red), c.units) << c.total;
    }
}

TEST(Panel, WhoIsShown)
{
    struct Case {
        int count, current, leader;
        int upper, lower; // player by the first letter of the name, -1 none
        int upper_marker, lower_marker;
    } cases[] = {
        {2, 1, 0, 0, 1, -1, 1},
        {2, 0, 1, 0, 1, 0, -1},
        {3, 2, 1, 1, 2, -1, 2},
        {4, 1, 1, 1, -1, 1, -1}, // the leader has the turn: one row only
    };
    for (const Case& c : cases) {
        fresh_view();
        players(c.count);
        game.current_player = static_cast<int16_t>(c.current);
        game.leader = static_cast<int16_t>(c.leader);
        draw_panel();
        const char first[] = {'a', 'b', 'c', 'd'};
        EXPECT_EQ(cell_glyph(13, 2, white_on_red), glyph_of(first[c.upper])) << c.count << c.current;
        EXPECT_EQ(cell_glyph(23, 2, white_on_red), c.lower < 0 ? glyph_blank : glyph_of(first[c.lower]))
            << c.count << c.current;
        EXPECT_EQ(drawn(10, 16), c.upper_marker < 0 ? 4 : 9 + c.upper_marker) << c.count << c.current;
        EXPECT_EQ(drawn(10, 26), c.lower_marker < 0 ? 4 : 9 + c.lower_marker) << c.count << c.current;
    }
}

TEST(Panel, WindSpeedAndArrow)
{
    struct Case {
        float strength;
        int tens, units;
        bool arrow;
    } cases[] = {
        {253.0f / 255, 1, 0, true},           {1.0f, 1, 0, true},
        {252.0f / 255, glyph_blank, 9, true}, {3.0f / 255, glyph_blank, 0, false},
        {0.0f, glyph_blank, 0, false},
    };
    for (const Case& c : cases) {
        fresh_view();
        players(1);
        wind = WindState{0.0f, 1.0f, c.strength};
        wind_along = 1.0f;
        wind_across = 0.0f;
        draw_panel();
        EXPECT_EQ(cell_glyph(23, 61, white_on_red), c.tens) << c.strength;
        EXPECT_EQ(cell_glyph(23, 62, white_on_red), c.units) << c.strength;
        // Row 23 holds the speed's tens at byte 61, units at 62, 'm' at 64 and the arrow at 73; a
        // tail wind gives glyph 56.
        EXPECT_EQ(cell_glyph(23, 64, white_on_red), glyph_of('m'));
        EXPECT_EQ(cell_glyph(23, 73, white_on_red), c.arrow ? 56 : glyph_blank) << c.strength;
    }

    // The green view shows no wind at all.
    fresh_view();
    players(1);
    wind = WindState{0.0f, 1.0f, 1.0f};
    game.green_view = 1;
    draw_panel();
    // With green_view set, bytes 61..79 of row 23 stay blank.
    for (int byte = 61; byte < 80; ++byte)
        EXPECT_EQ(cell_glyph(23, byte, white_on_red), glyph_blank) << byte;
}

TEST(Panel, WindArrowDirections)
{
    // Glyph 50 + g points to clock position (6 + g) mod 12.
    struct Case {
        float along, across;
        int g;
    } cases[] = {
        {1, 0, 6},  // tail wind: up
        {-1, 0, 0}, // head wind: down
        {0, 1, 9},  // to the right
        {0, -1, 3}, // to the left
        {1, 1, 8},        {-1, 1, 10},       {-1, -1, 2},       {1, -1, 4},
        {0.9f, 0.3f, 7},  {0.9f, -0.3f, 5},  {-0.9f, 0.3f, 11}, {-0.9f, -0.3f, 1},
        {0.2f, 0.98f, 9}, {-0.97f, 0.2f, 0}, {0.25f, 1, 9},     {0.3f, 1, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wind_arrow_index(c.along, c.across), c.g) << c.along << "," << c.across;
}

TEST(Panel, MarkerOutlineOnTheBandColour)
{
    for (int colour : {4, 12}) {
        fresh_view();
        players(1);
        game.players[0].ball_colour = static_cast<uint8_t>(colour);
        draw_panel();
        std::string rows;
        for (int y = 14; y < 20; ++y) {
            rows += '\n';
            for (int x = 8; x < 16; ++x)
                rows += "0123456789abcdef"[drawn(x, y)];
        }
        // A ball colour equal to band colour 4 gets a black border so the marker stays visible;
        // any other colour fills the whole block.
        if (colour == 4)
            EXPECT_EQ(rows, "\n00000000\n04444440\n04444440\n04444440\n04444440\n00000000");
        else
            EXPECT_EQ(rows, "\ncccccccc\ncccccccc\ncccccccc\ncccccccc\ncccccccc\ncccccccc");
    }
}
