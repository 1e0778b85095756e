// The EGA default palette, which the game never changes: what a colour index
// looks like in the window and in the shots.
#pragma once

#include <cstdint>

// The sixteen colours as 0xRRGGBB.
constexpr uint32_t ega_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct ArgbPalette {
    uint32_t colour[16];
};

constexpr ArgbPalette make_argb_palette()
{
    ArgbPalette p{};
    for (int i = 0; i < 16; ++i)
        p.colour[i] = 0xFF000000u | ega_palette[i];
    return p;
}

// The same colours as opaque 0xAARRGGBB pixels, for the window.
constexpr ArgbPalette ega_palette_argb = make_argb_palette();
