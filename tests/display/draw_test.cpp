#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/video.h"
#include "support/support.h"

namespace {

class Draw : public ::testing::Test {
protected:
    void SetUp() override
    {
        video_init();
        draw_on_shown();
        clip_window = {0, 640, 0, 350};
    }

    static void expect_idle()
    {
        EXPECT_EQ(video.write_mode, 0);
        EXPECT_EQ(video.map_mask, 15);
        EXPECT_EQ(video.bit_mask, 0xFF);
        EXPECT_EQ(video.enable_set_reset, 0);
    }

    // One row of page 0 as colour characters.
    static std::string row(int y, int x0, int width)
    {
        return page_region_text(0, x0, y, width, 1).substr(1);
    }

    // A row of colour `colour` over [from, to) on background `bg`, as row() prints it.
    static std::string expect_run(int width, int from, int to, char colour, char bg = '0')
    {
        std::string s(static_cast<size_t>(width), bg);
        for (int x = from; x < to; ++x)
            if (x >= 0 && x < width)
                s[static_cast<size_t>(x)] = colour;
        return s;
    }

    static void paint_page(uint8_t colour)
    {
        set_fill_colour(colour);
        fill_block(0, page_bytes, 0, 1);
        end_fill_colour();
    }
};

TEST_F(Draw, FillSpanBitsHeadTailAndFullBytes)
{
    struct Case {
        int first_bit, length, from, to;
    } cases[] = {
        {6, 3, 6, 9},   // two pixels of the head, one of the next byte
        {2, 3, 2, 5},   // the whole run inside the head byte
        {0, 8, 0, 8},   // one whole byte
        {0, 0, 0, 0},   // nothing
        {0, -4, 0, 0},  // a negative length draws nothing
        {3, 5, 3, 8},   // head up to the byte's end
        {3, 22, 3, 25}, // head, two whole bytes, tail
        {0, 13, 0, 13}, // whole byte and tail
    };
    for (const Case& c : cases) {
        SetUp();
        paint_page(5);
        fill_span_bits(80 * 4, static_cast<int16_t>(c.first_bit), static_cast<int16_t>(c.length), 10);
        expect_idle();
        EXPECT_EQ(row(4, 0, 32), expect_run(32, c.from, c.to, 'a', '5'))
            << "first_bit " << c.first_bit << " length " << c.length;
        EXPECT_EQ(row(3, 0, 32), std::string(32, '5'));
        EXPECT_EQ(row(5, 0, 32), std::string(32, '5'));
    }
}

TEST_F(Draw, FillBlockBitsEqualsSpansOnEveryRow)
{
    // A striped background shows any pixel a masked write loses.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 40; ++x)
            fill_span_bits(static_cast<uint16_t>(80 * y + x / 8), static_cast<int16_t>(x % 8), 1,
                           static_cast<uint8_t>((x + y) % 16));
    const int first_bits[] = {0, 1, 5, 7};
    const int lengths[] = {1, 2, 9, 17, 30};
    for (int fb : first_bits) {
        for (int len : lengths) {
            std::vector<uint8_t> saved[4];
            for (int p = 0; p < 4; ++p)
                saved[p].assign(video.planes[p], video.planes[p] + 2 * page_bytes);
            for (int r = 0; r < 4; ++r)
                fill_span_bits(static_cast<uint16_t>(80 * (1 + r)), static_cast<int16_t>(fb),
                               static_cast<int16_t>(len), 12);
            std::string by_spans = page_region_text(0, 0, 0, 40, 6);
            for (int p = 0; p < 4; ++p)
                std::copy(saved[p].begin(), saved[p].end(), video.planes[p]);
            fill_block_bits(80, static_cast<int16_t>(fb), static_cast<int16_t>(len), 12, 4);
            expect_idle();
            EXPECT_EQ(page_region_text(0, 0, 0, 40, 6), by_spans) << "first_bit " << fb << " length " << len;
            for (int p = 0; p < 4; ++p)
                std::copy(saved[p].begin(), saved[p].end(), video.planes[p]);
        }
    }
}

TEST_F(Draw, PartialBytesLeaveTheLatchesAsTheCardWould)
{
    // The latches after a run hold what its last read found: the byte of the
    // last partial colouring as it was before being coloured; for a block,
    // the last row's byte after its masked pixels were cleared (the colouring
    // pass reads again). Whole bytes are written without a read.
    struct Case {
        int first_bit, length, rows; // rows 0: fill_span_bits
        int byte, row;               // the byte read last, from byte 0 of row 4
        uint8_t cleared;             // pixels cleared before that read
    } cases[] = {
        {3, 5, 0, 0, 4, 0x00},  // head only
        {2, 3, 0, 1, 4, 0x00},  // inside the head: the empty tail still reads the next byte
        {6, 12, 0, 2, 4, 0x00}, // head, one whole byte, tail
        {0, 3, 0, 0, 4, 0x00},  // tail only
        {0, 16, 0, -1, 0, 0},   // whole bytes: no read
        {5, 3, 3, 0, 6, 0x07},  // block of head bytes
        {3, 14, 2, 2, 5, 0x80}, // block: head, a whole byte, tail
        {3, 70, 0, 9, 4, 0x00}, // a run wider than eight bytes
        {1, 75, 2, 9, 5, 0xF0}, // a block wider than eight bytes
    };
    auto original = [](int p, int byte, int row) {
        return static_cast<uint8_t>(0x3C ^ (p * 0x51) ^ (byte * 0x17) ^ (row * 0x29));
    };
    for (const Case& c : cases) {
        SetUp();
        for (int row = 0; row < 10; ++row)
            for (int byte = 0; byte < 12; ++byte)
                for (int p = 0; p < 4; ++p)
                    video.planes[p][80 * row + byte] = original(p, byte, row);
        const uint8_t untouched[4] = {0x11, 0x22, 0x44, 0x88};
        std::copy(untouched, untouched + 4, video.latch);
        if (c.rows == 0)
            fill_span_bits(80 * 4, static_cast<int16_t>(c.first_bit), static_cast<int16_t>(c.length), 9);
        else
            fill_block_bits(80 * 4, static_cast<int16_t>(c.first_bit), static_cast<int16_t>(c.length), 9,
                            static_cast<int16_t>(c.rows));
        expect_idle();
        for (int p = 0; p < 4; ++p) {
            const uint8_t want =
                c.byte < 0 ? untouched[p] : static_cast<uint8_t>(original(p, c.byte, c.row) & ~c.cleared);
            EXPECT_EQ(video.latch[p], want) << "plane " << p << ", first_bit " << c.first_bit << " length "
                                            << c.length << " rows " << c.rows;
        }
    }
}

TEST_F(Draw, DitheredRunHeadFullBytesTail)
{
    paint_page(4);
    // Head: the last three pixels of byte 1; two whole bytes; tail: first two pixels.
    fill_span_dithered(80 * 2 + 1, 0x07, 2, 0xC0, 0xAA, 1, 14);
    expect_idle();
    std::string want = "44444444"
                       "44444"
                       "1e1"
                       "e1e1e1e1"
                       "e1e1e1e1"
                       "e1"
                       "444444";
    EXPECT_EQ(row(2, 0, 40), want);
    EXPECT_EQ(row(1, 0, 40), std::string(40, '4'));
    // Masks of 0 leave out the head and the tail.
    fill_span_dithered(80 * 3, 0, 1, 0, 0x0F, 2, 9);
    EXPECT_EQ(row(3, 0, 16), "22229999"
                             "44444444");
    // Whole bytes only: the latches end as the second pass read the last
    // byte, its pattern's clear pixels already in colour a (1: plane 0).
    for (int p = 0; p < 4; ++p)
        video.planes[p][80 * 5 + 2] = static_cast<uint8_t>(0x96 + p);
    fill_span_dithered(80 * 5, 0, 3, 0, 0x0F, 1, 14);
    expect_idle();
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(video.latch[p], static_cast<uint8_t>(((0x96 + p) & 0x0F) | (p == 0 ? 0xF0 : 0x00))) << p;
}

TEST_F(Draw, SpansAndClipping)
{
    struct Case {
        bool clipped;
        int x0, x1;
        ClipWindow window;
        int from, to;
    } cases[] = {
        {false, 10, 10, {0, 640, 0, 350}, 0, 0},      // no width: nothing
        {true, 10, 10, {0, 640, 0, 350}, 10, 11},     // clipped: its one pixel
        {false, 20, 10, {0, 640, 0, 350}, 0, 0},      // reversed: nothing
        {true, 20, 10, {0, 640, 0, 350}, 10, 20},     // clipped: swapped
        {true, 700, 600, {0, 632, 0, 350}, 600, 632}, // swap, then clamp at right
        {true, 632, 700, {0, 632, 0, 350}, 0, 0},     // wholly right of the window
        {true, 5, 63, {64, 632, 0, 350}, 0, 0},       // wholly left
        {true, 5, 64, {64, 632, 0, 350}, 64, 65},     // ends at left: one pixel
        {true, 60, 70, {64, 632, 0, 350}, 64, 70},
        {true, 60, 70, {0, 640, 8, 350}, 0, 0}, // above the window's top
        {true, 60, 70, {0, 640, 0, 7}, 0, 0},   // at bottom: outside
    };
    for (const Case& c : cases) {
        SetUp();
        clip_window = c.window;
        if (c.clipped)
            draw_span_clipped(7, static_cast<int16_t>(c.x0), static_cast<int16_t>(c.x1), 3);
        else
            draw_span(7, static_cast<int16_t>(c.x0), static_cast<int16_t>(c.x1), 3);
        expect_idle();
        EXPECT_EQ(row(7, 0, 640), expect_run(640, c.from, c.to, '3'))
            << (c.clipped ? "clipped " : "") << c.x0 << ".." << c.x1;
    }
}

TEST_F(Draw, LinesAsSpansPerRow)
{
    // Horizontal: the clipped span; vertical: every row but the last.
    draw_line(0, 0, 10, 0, 9);
    EXPECT_EQ(row(0, 0, 12), expect_run(12, 0, 10, '9'));
    draw_line(5, 10, 5, 14, 9);
    EXPECT_EQ(page_region_text(0, 5, 10, 1, 5), "\n9\n9\n9\n9\n0");

    // Slope 1.5: one pixel per row, with gaps.
    SetUp();
    draw_line(0, 0, 15, 10, 2);
    const int cols[] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(row(i, 0, 16), expect_run(16, cols[i], cols[i] + 1, '2')) << "row " << i;
    EXPECT_EQ(row(10, 0, 16), std::string(16, '0'));

    // Slope -3 given bottom end first: row i has x0 + i*slope - 3 up to x0 + i*slope.
    SetUp();
    draw_line(70, 20, 100, 10, 6);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(row(10 + i, 60, 48), expect_run(48, 40 - 3 * i - 3, 40 - 3 * i, '6')) << "row " << i;
    EXPECT_EQ(row(20, 60, 48), std::string(48, '0'));

    // Slope 2.5: spans two pixels wide from the truncated position.
    SetUp();
    draw_line(0, 0, 10, 4, 1);
    const int starts[] = {0, 2, 5, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(row(i, 0, 12), expect_run(12, starts[i], starts[i] + 2, '1')) << "row " << i;
    expect_idle();

    // The slope is kept as a float: 0.7 is held just below 0.7, so row 10
    // lands at 6.99999988 and truncates to column 6, not 7.
    SetUp();
    draw_line(0, 0, 14, 20, 4);
    EXPECT_EQ(row(10, 0, 12), expect_run(12, 6, 7, '4'));
}

TEST_F(Draw, PolygonTriangleAndSquare)
{
    const ScreenPoint triangle[] = {{10, 0}, {0, 10}, {20, 10}};
    fill_polygon(triangle, 3, 14);
    expect_idle();
    for (int j = 0; j <= 11; ++j) {
        int from = j >= 1 && j <= 10 ? 10 - j : 0;
        int to = j >= 1 && j <= 10 ? 10 + j : 0;
        EXPECT_EQ(row(j, 0, 24), expect_run(24, from, to, 'e')) << "row " << j;
    }

    SetUp();
    const ScreenPoint square[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    fill_polygon(square, 4, 7);
    std::string want;
    for (int j = 0; j < 12; ++j)
        want += "\n" + expect_run(12, 0, j <= 10 ? 10 : 0, '7');
    EXPECT_EQ(page_region_text(0, 0, 0, 12, 12), want);
}

TEST_F(Draw, PolygonWideEdgesUseFiveFractionBits)
{
    // Edges over 100 pixels wide step in 1/32 pixel: (-320 << 5) / 100 = -102
    // and (319 << 5) / 100 = 102, so the bottom row runs from 1 to 638.
    const ScreenPoint wide[] = {{320, 0}, {0, 100}, {639, 100}};
    fill_polygon(wide, 3, 11);
    EXPECT_EQ(row(100, 0, 640), expect_run(640, 1, 638, 'b'));
    EXPECT_EQ(row(50, 0, 640), expect_run(640, 320 + (-5100 >> 5), 320 + (5100 >> 5), 'b'));
    EXPECT_EQ(row(0, 0, 640), std::string(640, '0'));
}

TEST_F(Draw, PolygonDegenerateCounts)
{
    const ScreenPoint two[] = {{5, 0}, {5, 4}};
    fill_polygon(two, 2, 9);
    EXPECT_EQ(page_region_text(0, 4, 0, 3, 5), "\n090\n090\n090\n090\n000");

    SetUp();
    const ScreenPoint one[] = {{5, 5}};
    fill_polygon(one, 1, 9);
    EXPECT_EQ(page_pixel(0, 5, 5), 0);

    // Every corner on one row: a single span between the merged ends.
    const ScreenPoint flat[] = {{30, 8}, {10, 8}, {20, 8}};
    fill_polygon(flat, 3, 9);
    EXPECT_EQ(row(8, 0, 40), expect_run(40, 10, 30, '9'));

    // More corners than the working copy holds: nothing is drawn.
    SetUp();
    static ScreenPoint many[250];
    for (int i = 0; i < 250; ++i)
        many[i] = {static_cast<int16_t>(100 + i % 50), static_cast<int16_t>(i < 125 ? i : 250 - i)};
    fill_polygon(many, 250, 9);
    fill_polygon(many, 200, 9);
    for (int y = 0; y < 130; ++y)
        ASSERT_EQ(row(y, 0, 640), std::string(640, '0')) << "row " << y;
    expect_idle();
}

TEST_F(Draw, PolygonWithFlatTopAndBottomPaintsEachRowOnce)
{
    // A trapezoid listed counter-clockwise from its top right corner.
    const ScreenPoint trapezoid[] = {{40, 10}, {20, 10}, {10, 20}, {50, 20}};
    fill_polygon(trapezoid, 4, 5);
    EXPECT_EQ(row(10, 0, 64), expect_run(64, 20, 40, '5'));
    EXPECT_EQ(row(15, 0, 64), expect_run(64, 15, 45, '5'));
    EXPECT_EQ(row(20, 0, 64), expect_run(64, 10, 50, '5'));
    EXPECT_EQ(row(21, 0, 64), std::string(64, '0'));
    EXPECT_EQ(row(9, 0, 64), std::string(64, '0'));
}

TEST_F(Draw, MalformedInputStaysInsideVideoMemory)
{
    // Corners off the page, in any order, and lines far outside the window:
    // drawing may paint nonsense but must end, stay in the planes (the
    // sanitizers watch) and leave the registers idle.
    uint32_t seed = 12345;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    ScreenPoint pts[199];
    for (int round = 0; round < 100; ++round) {
        int16_t count = static_cast<int16_t>(next(0, 199));
        for (int i = 0; i < count; ++i)
            pts[i] = {static_cast<int16_t>(next(-900, 1500)), static_cast<int16_t>(next(-400, 800))};
        fill_polygon(pts, count, static_cast<uint8_t>(next(0, 15)));
        draw_line(static_cast<int16_t>(next(-32768, 32767)), static_cast<int16_t>(next(-2000, 2000)),
                  static_cast<int16_t>(next(-32768, 32767)), static_cast<int16_t>(next(-2000, 2000)), 3);
        draw_span(static_cast<int16_t>(next(-32768, 32767)), static_cast<int16_t>(next(-32768, 32767)),
                  static_cast<int16_t>(next(-32768, 32767)), 5);
    }
    expect_idle();
}

TEST_F(Draw, ReadPixelReturnsEveryColour)
{
    // At the first byte of page 0, and at video offset 32767 in page 1.
    for (int c = 0; c < 16; ++c) {
        for (int bit = 0; bit < 8; ++bit) {
            draw_on_shown();
            paint_page(static_cast<uint8_t>(15 - c));
            fill_span_bits(0, static_cast<int16_t>(bit), 1, static_cast<uint8_t>(c));
            EXPECT_EQ(read_pixel(static_cast<int16_t>(bit), 0), c);
            EXPECT_EQ(read_pixel_planes(static_cast<uint8_t>(0x80 >> bit), 0), c);

            draw_on_hidden();
            const int page_offset = 32767 - page1_offset; // row 59, byte 47
            fill_span_bits(page_offset, static_cast<int16_t>(bit), 1, static_cast<uint8_t>(c));
            EXPECT_EQ(read_pixel(static_cast<int16_t>(47 * 8 + bit), 59), c);
            EXPECT_EQ(read_pixel_planes(static_cast<uint8_t>(0x80 >> bit), 32767), c);
            fill_span_bits(page_offset, 0, 8, 0);
        }
    }
    EXPECT_EQ(video.read_map, 3);
}

} // namespace
