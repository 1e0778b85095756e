#include "scene/frame.h"

#include <cmath>

#include "core/game_state.h"
#include "display/draw.h"
#include "display/video.h"
#include "scene/camera.h"
#include "scene/meter_arrow.h"
#include "scene/panel.h"

namespace {

constexpr uint8_t colour_sky = 11;
constexpr uint8_t colour_frame = 4;
constexpr uint8_t colour_meter = 11;
constexpr uint8_t colour_meter_ends = 14;
constexpr uint8_t colour_sea = 9;
constexpr uint8_t colour_beach = 15;
constexpr uint8_t colour_hill_shade = 1;
constexpr uint8_t colour_palm_trunk = 0;
constexpr uint8_t colour_palm_frond = 2;

uint16_t at(int row, int byte)
{
    return static_cast<uint16_t>(draw_page_offset() + 80 * row + byte);
}

// Whole rows in one colour, kept on the page.
void fill_rows(int first_row, int rows, uint8_t colour)
{
    if (first_row < 0) {
        rows += first_row;
        first_row = 0;
    }
    if (first_row + rows > 350)
        rows = 350 - first_row;
    if (rows <= 0)
        return;
    set_fill_colour(colour);
    fill_block(at(first_row, 0), static_cast<uint16_t>(80 * rows), 0, 1);
    end_fill_colour();
}

// One dithered run [x0, x1) on a row: pattern bits set get colour_b, the
// others the hills' blue.
void dithered_run(int row, int x0, int x1, uint8_t pattern, uint8_t colour_b)
{
    if (row < 0 || row >= 350)
        return;
    if (x0 < 0)
        x0 = 0;
    if (x1 > 640)
        x1 = 640;
    if (x0 >= x1)
        return;
    const int first = x0 >> 3;
    const int last = (x1 - 1) >> 3;
    const auto offset = static_cast<uint16_t>(80 * row + first);
    if (first == last && ((x0 & 7) != 0 || (x1 & 7) != 0)) {
        const auto mask = static_cast<uint8_t>((0xFF >> (x0 & 7)) & (0xFF << (8 - (x1 - 8 * first))));
        fill_span_dithered(offset, mask, 0, 0, pattern, colour_hill_shade, colour_b);
        return;
    }
    const auto head = static_cast<uint8_t>((x0 & 7) ? 0xFF >> (x0 & 7) : 0);
    const auto tail = static_cast<uint8_t>((x1 & 7) ? 0xFF << (8 - (x1 & 7)) : 0);
    const int full_first = head ? first + 1 : first;
    const int full = (x1 >> 3) - full_first;
    fill_span_dithered(offset, head, static_cast<int16_t>(full), tail, pattern, colour_hill_shade, colour_b);
}

// A hill whose sides run from its peak to its feet on the bottom row; a shape
// below 1 rounds the top, above 1 sharpens it. Everything stays within the
// hill's own rows and columns.
struct Hill {
    int top_row;
    int bottom_row;
    int peak_x;
    int left_foot;
    int right_foot;
    double shape;
    int min_x;
    int max_x; // last column
    uint8_t colour;
};

void draw_hill(const Hill& h)
{
    const double rows = h.bottom_row - h.top_row + 1;
    for (int row = h.top_row; row <= h.bottom_row; ++row) {
        const double f = std::pow((row - h.top_row + 1) / rows, h.shape);
        int x0 = h.peak_x - static_cast<int>((h.peak_x - h.left_foot) * f);
        int x1 = h.peak_x + 1 + static_cast<int>((h.right_foot - h.peak_x) * f);
        if (x0 < h.min_x)
            x0 = h.min_x;
        if (x1 > h.max_x + 1)
            x1 = h.max_x + 1;
        // Neighbouring rows take opposite patterns: a checkerboard.
        dithered_run(row, x0, x1, (row & 1) ? 0x55 : 0xAA, h.colour);
    }
}

void draw_pine_hills()
{
    static const Hill hills[] = {
        {159, 174, 470, 384, 503, 1.3, 384, 503, 7}, // far peak right of the middle
        {164, 185, 90, 40, 127, 1.1, 64, 127, 7},    // far peak against the left edge
        {147, 189, 380, 296, 463, 0.5, 296, 463, 2}, // rounded middle hill
        {143, 189, 250, 40, 420, 1.6, 64, 631, 8},   // near range
        {155, 189, 590, 392, 700, 1.2, 392, 631, 8}, // near hill on the right
    };
    for (int i = 0; i < 4; ++i)
        draw_hill(hills[i]);
    // The near range comes down to full width over its last rows, which
    // also covers the first row of the ground band.
    for (int row = 190; row <= 199; ++row)
        dithered_run(row, 64, 632, (row & 1) ? 0x55 : 0xAA, 8);
    draw_hill(hills[4]);
}

// The shore palms, drawn from these pictures: 'g' frond, 'k' trunk. Column
// 0 of a picture is column 0 of the palm's block.
const char* const palm_small[] = {
    "...............", "...gg.....gg...", ".gg..g...g..gg.", "g.....g.g.....g", "..ggg.ggg.ggg..",
    ".g...ggggg...g.", "g...g.ggg.g...g", "...g...k...g...", "..g....k....g..", ".......k.......",
    ".......k.......", "........k......", "........k......", "........k......", "........k......",
    "........k......", "........k......", "........k......", "........k......", "........k......",
};

const char* const palm_medium[] = {
    "..ggg.....ggg..", ".g...g...g...g.", "g.....g.g.....g", "...gggg.gggg...", "..g...ggg...g..",
    ".g...ggggg...g.", "g...g..g..g...g", "...g...k...g...", "..g....k....g..", ".g.....k.....g.",
    ".......k.......", ".......k.......", ".......k.......", ".......k.......", ".......k.......",
    ".......k.......", "......k........", "......k........", "......k........", "......k........",
    "......k........", "......k........", "......k........",
};

const char* const palm_large[] = {
    "........................", "......gggg.....gggg.....", "....ggg..gg...gg..ggg...",
    "...gg.....gg.gg.....gg..", "...g.......ggg.......g..", ".......ggggggggggg......",
    ".....ggg...ggg...ggg....", "....gg....ggggg....gg...", "...gg....gg.g.gg....gg..",
    "...g....gg..g..gg....gg.", "........g...g...g......g", ".............k..........",
    ".............k..........", ".............k..........", ".............k..........",
    ".............k..........", ".............k..........", ".............k..........",
    ".............k..........", ".............k..........", "..............k.........",
    "..............k.........", "..............k.........", "..............k.........",
    "..............k.........", "..............k.........", "..............k.........",
    "..............k.........", "..............k.........", "..............k.........",
};

const char* const palm_tall[] = {
    ".......gggg....gggg.....", ".....ggg..gg..gg..ggg...", "...ggg.....gggg.....ggg.",
    "..gg........gg........gg", ".g..........gg.........g", "......ggggggggggggg.....",
    "....ggg....gggg....ggg..", "...gg.....gg..gg.....gg.", "..gg.....gg.g..gg.....gg",
    ".gg.....gg..g...gg......", ".g.....gg...g....gg.....", "............k...........",
    "............k...........", "............k...........", "............k...........",
    "............k...........", "............k...........", "............k...........",
    "............k...........", ".............k..........", ".............k..........",
    ".............k..........", ".............k..........", ".............k..........",
    ".............k..........", ".............k..........", ".............k..........",
    ".............k..........", "..............k.........", "..............k.........",
    "..............k.........", "..............k.........", "..............k.........",
    "..............k.........", "..............k.........",
};

struct PalmPicture {
    const char* const* rows;
    int count;
};

const PalmPicture palm_pictures[4] = {
    {palm_small, static_cast<int>(sizeof palm_small / sizeof palm_small[0])},
    {palm_medium, static_cast<int>(sizeof palm_medium / sizeof palm_medium[0])},
    {palm_large, static_cast<int>(sizeof palm_large / sizeof palm_large[0])},
    {palm_tall, static_cast<int>(sizeof palm_tall / sizeof palm_tall[0])},
};

// A run of one picture row in one colour, kept on the page.
void palm_run(int row, int x0, int x1, uint8_t colour)
{
    if (row < 0 || row >= 350)
        return;
    if (x0 < 0)
        x0 = 0;
    if (x1 > 640)
        x1 = 640;
    if (x0 >= x1)
        return;
    fill_span_bits(static_cast<uint16_t>(80 * row + x0 / 8), static_cast<int16_t>(x0 % 8),
                   static_cast<int16_t>(x1 - x0), colour);
}

} // namespace

void draw_wave_mark(int16_t row, int16_t byte, uint8_t colour)
{
    set_fill_colour(colour);
    const int places[3][2] = {{row, byte}, {row - 2, byte + 1}, {row, byte + 2}};
    for (const auto& p : places)
        if (p[0] >= 0 && p[0] < 350 && p[1] >= 0 && p[1] < 80)
            fill_block(at(p[0], p[1]), 1, 0, 1);
    end_fill_colour();
}

void draw_shore_palm(int16_t row, int16_t byte, int16_t kind)
{
    if (kind < 0 || kind > 3)
        return;
    const PalmPicture& pic = palm_pictures[kind];
    const int left = 8 * byte;
    for (int r = 0; r < pic.count; ++r) {
        const char* line = pic.rows[r];
        for (int c = 0; line[c] != 0;) {
            const char ch = line[c];
            if (ch == '.') {
                ++c;
                continue;
            }
            int end = c;
            while (line[end] == ch)
                ++end;
            palm_run(row + r, left + c, left + end, ch == 'k' ? colour_palm_trunk : colour_palm_frond);
            c = end;
        }
    }
}

void draw_backdrop(int16_t base_row)
{
    if (game.tree_kind != 0) {
        draw_pine_hills();
        return;
    }

    const int b = base_row;
    fill_rows(b, 12, colour_sea);
    fill_rows(b + 12, 8, colour_beach);
    for (int i = 0; i < 10; ++i) {
        draw_wave_mark(static_cast<int16_t>(b + 5), static_cast<int16_t>(2 + 8 * i), 11);
        draw_wave_mark(static_cast<int16_t>(b + 11), static_cast<int16_t>(1 + 8 * i), 15);
    }
    draw_shore_palm(static_cast<int16_t>(b - 5), 20, 0);
    draw_shore_palm(static_cast<int16_t>(b - 17), 21, 3);
    draw_shore_palm(static_cast<int16_t>(b - 6), 23, 1);
    draw_shore_palm(static_cast<int16_t>(b - 15), 24, 2);
    draw_shore_palm(static_cast<int16_t>(b - 5), 26, 0);

    // Six groups of palms along the shore, 80 pixels apart: the first strip
    // copied through the latches in all four planes.
    latched_copy_mode();
    for (int row = b - 17; row <= b + 18; ++row) {
        if (row < 0 || row >= 350)
            continue;
        for (int i = 0; i < 8; ++i) {
            video_read(at(row, 20 + i));
            for (int g = 1; g <= 5; ++g)
                video_write(at(row, 20 + 10 * g + i), 0);
        }
    }
    normal_write_mode();
}

void draw_view_background()
{
    draw_on_hidden();
    fill_rows(35, 164, colour_sky);

    // The ground band: the two dither bytes laid on alternate rows through
    // the latches, which gives the brown and black checkerboard.
    int even = band_height;
    if (even < 0)
        even = 0;
    if (even > 75)
        even = 75;
    int odd = 150 - band_height;
    if (odd < 0)
        odd = 0;
    if (odd > 75)
        odd = 75;
    latched_copy_mode();
    if (even > 0) {
        video_read(dither_source);
        fill_block(at(199, 8), 71, 160, static_cast<uint16_t>(even));
    }
    if (odd > 0) {
        video_read(dither_source + 1);
        fill_block(at(200, 8), 71, 160, static_cast<uint16_t>(odd));
    }
    normal_write_mode();

    draw_backdrop(199);
}

void draw_view_frame()
{
    set_fill_colour(colour_frame);
    fill_block(at(0, 0), 35 * 80, 0, 1);
    fill_block(at(347, 0), 3 * 80, 0, 1);
    // Byte 79 of one row and bytes 0..7 of the next: the right margin on rows
    // 2..346 and the left on rows 3..347 in one pass.
    fill_block(at(2, 79), 9, 80, 345);

    set_fill_colour(colour_meter);
    fill_block(at(76, 2), 3, 80, 198);
    set_fill_colour(colour_meter_ends);
    fill_block(at(275, 2), 3, 80, 60);
    fill_block(at(35, 2), 3, 80, 40);
    set_fill_colour(colour_frame);
    static const int marks[] = {85, 96, 108, 120, 134, 149, 165, 186, 212};
    for (int row : marks)
        fill_block(at(row, 2), 3, 0, 1);
    end_fill_colour();

    reset_meter();
    draw_status_panel();
}

void prepare_views()
{
    init_dither_source();
    reset_pages();
    init_view_constants();
    build_meter_arrow();
}
