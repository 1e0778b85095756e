// Pictures of the screen as PNG files in the EGA default palette.
#pragma once

#include <cstdint>

// Writes width x height colour indices (0..15, row by row) as a PNG file at a
// host path. 1 on success; a failed write leaves no partial file behind.
int write_png_indexed(const char* path, const uint8_t* pixels, int width, int height);
