/*
 * Writes a palette PNG of 4-bit colour indices through a FileWriter using libpng.
 * write_png_indexed checks the size and opens the writer; write_to sends the header, the sixteen
 * EGA colours and each row, with libpng's output passed to the writer by put_bytes. Any libpng
 * error long-jumps back to write_to, which then returns 0.
 */
#include "platform/png_writer.h"

#include <cstdio>
#include <cstring>
#include <png.h>

#include "platform/files.h"
#include "platform/palette.h"

namespace {

void put_bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* w = static_cast<FileWriter*>(png_get_io_ptr(png));
    if (!file_writer_put(w, data, length))
        png_error(png, "write failed");
}

void no_flush(png_structp) {}

// Quiet: a failure is told by the caller, with its cause.
void no_warning(png_structp, png_const_charp) {}

int write_to(FileWriter* w, const uint8_t* pixels, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, no_warning);
    if (!png)
        return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    // One row buffer of png_side_max bytes serves every call, holding a row's indices one per
    // byte.
    static png_byte row[png_side_max];
    // libpng reports errors by a long jump back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, w, put_bytes, no_flush);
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
    // Packing turns one index per byte into two 4-bit indices per byte, as the bit depth of 4 in
    // the header needs.
    png_set_packing(png);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            row[x] = src[x] & 15;
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 1;
}

} // namespace

int write_png_indexed(const char* path, const uint8_t* pixels, int width, int height, char* reason,
                      size_t reason_cap)
{
    // A picture 20000 pixels wide, or one of zero rows, is refused here before any file is opened.
    if (width <= 0 || height <= 0 || width > png_side_max || height > png_side_max) {
        if (reason && reason_cap > 0)
            std::snprintf(reason, reason_cap,
                          "a picture of %d by %d pixels is beyond the %d by %d a picture may be", width,
                          height, png_side_max, png_side_max);
        return 0;
    }
    FileWriter w;
    if (!file_writer_open(&w, path, reason, reason_cap))
        return 0;
    if (!write_to(&w, pixels, width, height)) {
        // When libpng failed but the writer did not, the partial file is abandoned with a general
        // reason; when the writer recorded an error, the result and its reason are left to
        // file_writer_commit.
        if (!w.error && reason && reason_cap > 0)
            std::snprintf(reason, reason_cap, "the picture could not be made");
        if (!w.error) {
            file_writer_abandon(&w);
            return 0;
        }
    }
    return file_writer_commit(&w, reason, reason_cap);
}
