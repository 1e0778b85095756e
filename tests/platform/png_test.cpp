// Shots: the shown page, one pixel per EGA pixel, in the default palette.
#include <gtest/gtest.h>

#include <png.h>
#include <string>
#include <vector>

#include "display/video.h"
#include "platform/host_control.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "support/support.h"

namespace {

// The EGA default palette, written out here rather than taken from the code.
const uint32_t ega_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

TEST(Shots, PicturesAndWindowUseTheEgaDefaultPalette)
{
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(ega_palette[c], ega_rgb[c]) << "colour " << c;
        EXPECT_EQ(ega_palette_argb.colour[c], 0xFF000000u | ega_rgb[c]) << "colour " << c;
    }
}

TEST(Shots, ShownPageIsWrittenPixelForPixelInThePalette)
{
    video_init();
    // Page 1 shown: sixteen 40-pixel columns of colours 0..15, one odd pixel.
    for (int c = 0; c < 16; ++c) {
        set_fill_colour(static_cast<uint8_t>(c));
        fill_block(static_cast<uint16_t>(page1_offset + c * 5), 5, 80, 350);
    }
    end_fill_colour();
    video.planes[0][page1_offset + 80 * 349 + 79] |= 1;   // pixel (639, 349): 15 stays 15
    video.planes[3][page1_offset + 80 * 200 + 0] &= 0x7F; // pixel (0, 200): 0 stays 0
    video.planes[2][page1_offset + 80 * 10 + 0] |= 0x40;  // pixel (1, 10): 0 becomes 4
    video.display_start = page1_offset;

    std::string path = test_out_dir() + "/shot_palette.png";
    ASSERT_TRUE(host_write_shown_page_png(path.c_str()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 350u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    auto colour_at = [&](int x, int y) {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    };
    for (int c = 0; c < 16; ++c)
        for (int y : {0, 175, 349})
            EXPECT_EQ(colour_at(c * 40 + 17, y), ega_rgb[c]) << "colour " << c << " row " << y;
    EXPECT_EQ(colour_at(1, 10), ega_rgb[4]);
    EXPECT_EQ(colour_at(0, 10), ega_rgb[0]);
    EXPECT_EQ(colour_at(2, 10), ega_rgb[0]);
    EXPECT_EQ(colour_at(639, 349), ega_rgb[15]);

    // A folder that is not there: no file, and a failure to report.
    EXPECT_FALSE(host_write_shown_page_png((test_out_dir() + "/no/such/dir/x.png").c_str()));
    video_init();
}

} // namespace
