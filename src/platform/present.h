// Turning the shown page of video memory into true-colour pixels for a window.
#pragma once

#include <cstdint>

// The EGA default palette as 0xAARRGGBB.
extern const uint32_t ega_palette_argb[16];

// Decodes the 640 x 350 page that starts at the display start into ARGB
// pixels; pitch is the distance between rows in pixels.
void decode_shown_page(uint32_t* out, int pitch);

// 1 when the shown page (or which page is shown) differs from the copy taken
// by the last call that returned 1; the first call always returns 1.
int shown_page_changed();
