// Pictures of the screen as PNG files in the EGA default palette.
#pragma once

#include <cstdint>

// The sixteen colours as 0xRRGGBB.
extern const uint32_t ega_palette[16];

// Writes width x height colour indices (0..15, row by row) as a PNG file at a
// host path. 1 on success; a failed write leaves no partial file behind.
int write_png_indexed(const char* path, const uint8_t* pixels, int width, int height);

// Writes the shown page (640 x 350) as a PNG file.
int write_shown_page_png(const char* path);
