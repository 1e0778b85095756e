// Pictures of the screen as PNG files in the EGA default palette.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest picture written, in either direction.
constexpr int png_side_max = 16384;

// Writes width x height colour indices (0..15, row by row) as a PNG file at a
// host path, through the file writer: whole or not at all. 1 on success; 0
// with the reason when reason is given.
int write_png_indexed(const char* path, const uint8_t* pixels, int width, int height, char* reason = nullptr,
                      size_t reason_cap = 0);
