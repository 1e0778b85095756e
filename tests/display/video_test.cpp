/*
 * Tests the emulated planar video card: how reads and writes pass through the read map, latches,
 * bit mask, map mask and set/reset; how fill_block paints in a fill colour or as a latched copy;
 * and how the two pages are flipped and chosen for drawing. The fixture resets the test host and
 * the card before each test, and some tests call video_init again partway through to start over
 * from that state.
 */
#include <gtest/gtest.h>

#include "display/video.h"
#include "platform/test_host.h"
#include "support/support.h"

namespace {

class Video : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_host_reset();
        video_init();
    }

    // Stores straight into the plane arrays at one offset without going through video_write, so a
    // test can set up memory, and, after a video_read, the latches too.
    static void set_planes(uint16_t at, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3)
    {
        video.planes[0][at] = p0;
        video.planes[1][at] = p1;
        video.planes[2][at] = p2;
        video.planes[3][at] = p3;
    }
};

TEST_F(Video, NormalWritesThroughBitMaskLatchesAndMapMask)
{
    set_planes(100, 0xF0, 0x0F, 0x33, 0xCC);
    video.read_map = 2;
    // This read also loads all four latches with F0, 0F, 33, CC; the planes are then cleared, so
    // the masked write below takes its unmasked bits from those latches.
    EXPECT_EQ(video_read(100), 0x33);
    // Masked write: the mask's bits from the data, the rest from the latches.
    set_planes(100, 0, 0, 0, 0);
    video.bit_mask = 0x3C;
    video.map_mask = 0x0B; // planes 0, 1, 3
    // Plane 0 becomes (F0 & ~3C) | (FF & 3C) = C0 | 3C = FC; plane 1 becomes 03 | 3C = 3F, and
    // plane 3 becomes C0 | 3C = FC.
    video_write(100, 0xFF);
    EXPECT_EQ(video.planes[0][100], 0xFC);
    EXPECT_EQ(video.planes[1][100], 0x3F);
    EXPECT_EQ(video.planes[2][100], 0x00) << "plane 2 is not in the map mask";
    EXPECT_EQ(video.planes[3][100], 0xFC);

    // Set/reset replaces the data in the enabled planes.
    video_init();
    video.set_reset = 0x05;
    video.enable_set_reset = 0x06;
    // Set/reset 0x05 gives plane 1 bit 0 and plane 2 bit 1, and only those two planes are enabled,
    // so they get 00 and FF while planes 0 and 3 take the data 0F.
    video_write(200, 0x0F);
    EXPECT_EQ(video.planes[0][200], 0x0F) << "not enabled: the data";
    EXPECT_EQ(video.planes[1][200], 0x00) << "enabled, reset bit 0";
    EXPECT_EQ(video.planes[2][200], 0xFF) << "enabled, set bit 1";
    EXPECT_EQ(video.planes[3][200], 0x0F);
}

TEST_F(Video, FillColourPaintsWholeBytes)
{
    const uint8_t colours[] = {0, 15, 6, 9};
    for (uint8_t c : colours) {
        // Painting the complement first means each plane changes value, so a pixel that kept its
        // old colour would fail the check.
        set_fill_colour(static_cast<uint8_t>(15 - c));
        fill_block(80 * 10 + 2, 3, 80, 2);
        end_fill_colour();
        set_fill_colour(c);
        fill_block(80 * 10 + 2, 3, 80, 2);
        end_fill_colour();
        EXPECT_EQ(video.enable_set_reset, 0);
        // Bytes 2 to 4 of a row are pixels 16 to 39; the checks that follow look just outside that
        // block on the left, the right and below.
        for (int y = 10; y < 12; ++y)
            for (int x = 16; x < 40; ++x)
                ASSERT_EQ(page_pixel(0, x, y), c) << "pixel " << x << "," << y;
        EXPECT_EQ(page_pixel(0, 15, 10), 0);
        EXPECT_EQ(page_pixel(0, 40, 10), 0);
        EXPECT_EQ(page_pixel(0, 16, 12), 0);
    }
    // Stride 160 fills every other row.
    video_init();
    set_fill_colour(4);
    fill_block(0, 1, 160, 3);
    end_fill_colour();
    EXPECT_EQ(page_region_text(0, 0, 0, 1, 6), "\n4\n0\n4\n0\n4\n0");
}

TEST_F(Video, LatchedCopyWritesTheLastByteRead)
{
    // With 0x55 in planes 1 and 2, each byte alternates pixels of colour 0 and colour 6, starting
    // from the high bit.
    set_planes(56000, 0x00, 0x55, 0x55, 0x00);
    video_read(56000);
    latched_copy_mode();
    video.bit_mask = 0x0F; // no part in a latched copy
    video.set_reset = 15;
    video.enable_set_reset = 15;
    // Rows 3 and 5 only, because of the stride of 160; the bit mask and set/reset are ignored in
    // latched copy mode.
    fill_block(80 * 3, 2, 160, 2);
    normal_write_mode();
    video.bit_mask = 0xFF;
    video.enable_set_reset = 0;
    EXPECT_EQ(page_region_text(0, 0, 3, 16, 4),
              "\n0606060606060606\n0000000000000000\n0606060606060606\n0000000000000000");
}

TEST_F(Video, PageFillLeavesTheOtherPageAndTheDitherBytes)
{
    init_dither_source();
    for (int k = 0; k < 2; ++k) {
        set_fill_colour(7);
        // One 28000-byte row with stride 0 fills a whole page; the order is swapped on each pass
        // so both pages are filled last once.
        fill_block(static_cast<uint16_t>(28000 * (1 - k)), 28000, 0, 1);
        end_fill_colour();
        set_fill_colour(12);
        fill_block(static_cast<uint16_t>(28000 * k), 28000, 0, 1);
        end_fill_colour();
        const uint16_t mine = static_cast<uint16_t>(28000 * k),
                       other = static_cast<uint16_t>(28000 * (1 - k));
        for (int p = 0; p < 4; ++p) {
            uint8_t want = (12 >> p) & 1 ? 0xFF : 0x00;
            uint8_t other_want = (7 >> p) & 1 ? 0xFF : 0x00;
            EXPECT_EQ(video.planes[p][mine], want);
            EXPECT_EQ(video.planes[p][mine + 27999], want);
            EXPECT_EQ(video.planes[p][other], other_want);
            EXPECT_EQ(video.planes[p][other + 27999], other_want);
        }
        EXPECT_EQ(page_region_text(dither_source, 0, 0, 16, 1), "\n0606060660606060");
    }
}

TEST_F(Video, FlipAndDrawPageSelection)
{
    EXPECT_EQ(page_state.draw_base, 0);
    EXPECT_EQ(page_state.draw_on_shown, 1);
    draw_on_hidden();
    EXPECT_EQ(page_state.draw_base, page1_offset);
    EXPECT_EQ(draw_page_offset(), page1_offset);
    const uint32_t ticks = test_host_ticks();
    // Entering latched copy mode first shows that the flip leaves the card in write mode 0.
    latched_copy_mode();
    flip_pages();
    EXPECT_EQ(test_host_ticks(), ticks + 1) << "the flip waits for the retrace";
    EXPECT_EQ(video.write_mode, 0);
    EXPECT_EQ(video.display_start, page1_offset);
    EXPECT_EQ(page_state.show_start, page1_offset);
    // DrawPage stays where it was: on the page now shown.
    EXPECT_EQ(page_state.draw_base, page1_offset);
    draw_on_shown();
    EXPECT_EQ(page_state.draw_base, page1_offset);
    EXPECT_EQ(draw_page_offset(), page1_offset);
    draw_on_hidden();
    EXPECT_EQ(page_state.draw_base, 0);
    EXPECT_EQ(draw_page_offset(), 0);
    flip_pages();
    EXPECT_EQ(video.display_start, 0);
    EXPECT_EQ(page_state.show_start, 0);
    draw_on_hidden();
    EXPECT_EQ(page_state.draw_base, page1_offset);

    // reset_pages: the variables only, and the band height.
    flip_pages();
    band_height = 3;
    reset_pages();
    EXPECT_EQ(page_state.show_start, 0);
    EXPECT_EQ(page_state.draw_base, 0);
    EXPECT_EQ(page_state.draw_on_shown, 0);
    EXPECT_EQ(video.display_start, page1_offset);
    // reset_pages changes only the page variables and the band height, so the start address of the
    // display still points at page 1.
    EXPECT_EQ(band_height, 75);

    // Two retraces in a row are one tick apart.
    const uint32_t t0 = test_host_ticks();
    wait_retrace();
    wait_retrace();
    EXPECT_EQ(test_host_ticks(), t0 + 2);
}

TEST_F(Video, SpeedCalibrationThreshold)
{
    // 500 polls is the lowest count that gives the fast factor.
    EXPECT_EQ(speed_factor_for_polls(500), 18.0f);
    EXPECT_EQ(speed_factor_for_polls(499), 12.0f);
    EXPECT_EQ(speed_factor_for_polls(0), 12.0f);
    speed_factor = 0.0f;
    calibrate_speed();
    EXPECT_EQ(speed_factor, 18.0f) << "the host counts as a fast machine";
}

} // namespace
