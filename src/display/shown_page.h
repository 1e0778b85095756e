// The page the card is showing, read out of video memory for whoever shows
// it: the window, the shots and the tests. One decoder serves them all.
#pragma once

#include <cstdint>

// The shown page as 640 x 350 colour indices 0..15, row by row.
void shown_page_image(uint8_t* out /* 640*350 */);

// The shown page as 32-bit pixels, each colour index looked up in palette;
// pitch is the distance between rows in pixels.
void decode_shown_page(uint32_t* out, int pitch, const uint32_t* palette /* 16 */);

// 1 when the shown page (or which page is shown) differs from the copy taken
// by the last call that returned 1; the first call always returns 1.
int shown_page_changed();
