#include "platform/png_writer.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <unistd.h>

#include "platform/palette.h"

namespace {

int write_to(FILE* f, const uint8_t* pixels, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    // libpng reports errors by a long jump back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i].red = static_cast<png_byte>(ega_palette[i] >> 16);
        palette[i].green = static_cast<png_byte>(ega_palette[i] >> 8);
        palette[i].blue = static_cast<png_byte>(ega_palette[i]);
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_set_packing(png);
    for (int y = 0; y < height; ++y) {
        png_byte row[4096];
        int n = width < 4096 ? width : 4096;
        for (int x = 0; x < n; ++x)
            row[x] = pixels[y * width + x] & 15;
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 1;
}

} // namespace

int write_png_indexed(const char* path, const uint8_t* pixels, int width, int height)
{
    if (width <= 0 || height <= 0 || width > 4096)
        return 0;
    char temp[4200];
    if (std::snprintf(temp, sizeof temp, "%s.tmp%ld", path, static_cast<long>(getpid())) >=
        static_cast<int>(sizeof temp))
        return 0;
    FILE* f = std::fopen(temp, "wb");
    if (!f)
        return 0;
    int ok = write_to(f, pixels, width, height);
    if (std::fclose(f) != 0)
        ok = 0;
    if (ok && std::rename(temp, path) != 0)
        ok = 0;
    if (!ok)
        std::remove(temp);
    return ok;
}
