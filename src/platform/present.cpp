#include "platform/present.h"

#include <cstring>

#include "display/video.h"

const uint32_t ega_palette_argb[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

namespace {

// spread[p][b]: byte b of plane p as eight pixel bytes (leftmost pixel first),
// each holding that plane's bit of the colour number.
uint64_t spread[4][256];
int spread_ready = 0;

void build_spread()
{
    for (int p = 0; p < 4; ++p) {
        for (int b = 0; b < 256; ++b) {
            uint64_t v = 0;
            for (int k = 0; k < 8; ++k)
                if (b & (0x80 >> k))
                    v |= static_cast<uint64_t>(1u << p) << (8 * k);
            spread[p][b] = v;
        }
    }
    spread_ready = 1;
}

uint8_t last_planes[4][page_bytes];
uint16_t last_start = 0;
int have_last = 0;

} // namespace

void decode_shown_page(uint32_t* out, int pitch)
{
    if (!spread_ready)
        build_spread();
    const unsigned start = video.display_start;
    for (int y = 0; y < screen_height; ++y) {
        uint32_t* row = out + static_cast<long>(y) * pitch;
        for (int bx = 0; bx < row_bytes; ++bx) {
            // The page may run past the end of the planes only with a display
            // start the game never sets; wrap like the card's address counter.
            unsigned at = (start + static_cast<unsigned>(y * row_bytes + bx)) & 0xFFFFu;
            uint64_t c = spread[0][video.planes[0][at]] | spread[1][video.planes[1][at]] |
                         spread[2][video.planes[2][at]] | spread[3][video.planes[3][at]];
            uint32_t* px = row + bx * 8;
            for (int k = 0; k < 8; ++k)
                px[k] = ega_palette_argb[(c >> (8 * k)) & 15];
        }
    }
}

int shown_page_changed()
{
    const unsigned start = video.display_start;
    int changed = !have_last || start != last_start;
    if (start + page_bytes <= 65536u) {
        for (int p = 0; p < 4 && !changed; ++p)
            changed = std::memcmp(last_planes[p], &video.planes[p][start], page_bytes) != 0;
        if (changed)
            for (int p = 0; p < 4; ++p)
                std::memcpy(last_planes[p], &video.planes[p][start], page_bytes);
    } else {
        changed = 1; // a wrapped page: always redraw
    }
    last_start = static_cast<uint16_t>(start);
    have_last = 1;
    return changed;
}
