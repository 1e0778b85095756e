#include "opening/landscape.h"

#include <cmath>
#include <cstdint>

#include "core/fixed16.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/hole_view.h"
#include "scene/trees.h"

namespace {

constexpr uint8_t colour_pond = 1;
constexpr uint8_t colour_grass = 2;
constexpr uint8_t colour_path = 7;
constexpr uint8_t colour_inlet = 9;
constexpr uint8_t colour_fairway = 10;
constexpr uint8_t colour_sky = 11;
constexpr uint8_t colour_sand = 15;

constexpr int horizon = 110;

void fill_rows(int first_row, int rows, uint8_t colour)
{
    set_fill_colour(colour);
    fill_block(static_cast<uint16_t>(row_bytes * first_row), static_cast<uint16_t>(row_bytes * rows), 0, 1);
    end_fill_colour();
}

void span(int row, int x0, int x1, uint8_t colour)
{
    draw_span_clipped(to16(row), to16(x0), to16(x1), colour);
}

// The pond lies against the right edge, an oval that is widest (from x 480)
// over rows 214..244 and closes towards rows 200 and 279.
void draw_pond()
{
    for (int row = 200; row <= 279; ++row) {
        double t = 0.0;
        if (row < 214)
            t = (214 - row) / 15.0;
        else if (row > 244)
            t = (row - 244) / 36.0;
        const int left = 640 - static_cast<int>(160.0 * std::sqrt(1.0 - t * t));
        span(row, left, 640, colour_pond);
    }
    draw_wave_mark(223, 66, 9);
    draw_wave_mark(237, 72, 9);
    draw_wave_mark(254, 64, 9);
}

// The beach runs down the left edge under the inlet, narrowing as it nears.
void draw_beach()
{
    for (int row = 130; row <= 222; ++row)
        span(row, 0, static_cast<int>(140.0 - 1.5 * (row - 130)), colour_sand);
}

// The sea reaches in along the left edge; every other row juts out a little,
// which roughens its edge against the sand.
void draw_inlet()
{
    for (int row = 120; row <= 169; ++row) {
        const int width = 140 - 2 * (row - 120) + ((row & 1) ? 3 : 0);
        span(row, 0, width, colour_inlet);
    }
    struct Wave {
        int16_t row, byte;
        uint8_t colour;
    };
    const Wave waves[9] = {
        {124, 1, 11}, {125, 6, 15}, {124, 11, 11}, {134, 2, 15}, {135, 8, 11},
        {145, 1, 11}, {144, 6, 15}, {154, 2, 11},  {163, 1, 15},
    };
    for (const Wave& w : waves)
        draw_wave_mark(w.row, w.byte, w.colour);
}

// Two caption lines in the font's glyphs, drawn as a glyph run.
void draw_caption_line(int row, const char* text)
{
    int8_t glyphs[64];
    int n = 0;
    for (; text[n] && n < 63; ++n)
        glyphs[n] = static_cast<int8_t>(glyph_index(text[n]));
    glyphs[n] = -1;
    draw_glyph_run(static_cast<uint16_t>(row_bytes * row + 20), glyphs);
}

// Palms along the beach, growing as they come nearer.
void draw_palms()
{
    TreeSlot palms[4] = {{140, 140, 35, 0}, {110, 160, 48, 0}, {70, 190, 65, 0}, {25, 230, 85, 0}};
    for (TreeSlot& palm : palms)
        draw_tree(&palm);
}

// The green far up the hole, widest on row 156, with the pin in it.
void draw_green()
{
    const int16_t edges[9][2] = {
        {502, 559}, {489, 572}, {481, 579}, {478, 582}, {479, 581},
        {482, 579}, {486, 576}, {490, 572}, {494, 568},
    };
    for (int i = 0; i < 9; ++i)
        span(153 + i, edges[i][0], edges[i][1], colour_fairway);
    draw_flag(PinMark{550, 156, 22});
}

// A bunker short of the green and left of it: a flat kidney of sand.
void draw_bunker()
{
    for (int row = 140; row <= 150; ++row) {
        const double t = (row - 145) / 6.0;
        const double half = 55.0 * std::sqrt(1.0 - t * t);
        const int bite = row <= 143 ? (143 - row) * 6 : 0; // the kidney's notch at the back
        span(row, static_cast<int>(389 - half), static_cast<int>(389 + half) - bite, colour_sand);
    }
}

// The cart path winds from the near left up towards the green.
void draw_cart_path()
{
    const ScreenPoint near_part[4] = {{150, 270}, {176, 270}, {236, 236}, {214, 236}};
    const ScreenPoint far_part[4] = {{214, 236}, {236, 236}, {300, 207}, {286, 207}};
    fill_polygon(near_part, 4, colour_path);
    fill_polygon(far_part, 4, colour_path);
}

// The fairway: a neck of mown grass below the green with its apron, then two
// pieces bending down towards the player, running out to the pond's bank on
// the right, and a broad landing area. Polygon corners run from the top right corner to the
// left, down the left side and back up the right.
void draw_fairway()
{
    for (int i = 0; i < 15; ++i) {
        const int row = 162 + i;
        span(row, 498 - 4 * i, 566 - 2 * i, colour_fairway);
    }
    const ScreenPoint apron[3] = {{481, 157}, {460, 172}, {500, 162}};
    const ScreenPoint upper[4] = {{538, 177}, {440, 177}, {330, 216}, {462, 216}};
    const ScreenPoint bank[3] = {{493, 200}, {462, 216}, {478, 215}};
    const ScreenPoint lower[4] = {{462, 216}, {330, 216}, {240, 252}, {420, 252}};
    fill_polygon(apron, 3, colour_fairway);
    fill_polygon(upper, 4, colour_fairway);
    fill_polygon(bank, 3, colour_fairway);
    fill_polygon(lower, 4, colour_fairway);
    for (int i = 0; i < 15; ++i) {
        const int row = 252 + i;
        span(row, 240 - 3 * i, 420 + 2 * i, colour_fairway);
    }
}

} // namespace

void draw_landscape()
{
    fill_rows(0, horizon, colour_sky);
    draw_backdrop(horizon);
    fill_rows(130, screen_height - 130, colour_grass);
    draw_pond();
    draw_beach();
    draw_inlet();
    draw_caption_line(302, "the links at tessary bay");
    draw_caption_line(314, "eighteen holes by the sea");
    draw_palms();
    draw_green();
    draw_bunker();
    draw_cart_path();
    draw_fairway();
}
