#include "display/shown_page.h"

#include <cstring>

#include "display/video.h"

namespace {

// spread[p][b]: byte b of plane p as eight pixel bytes (leftmost pixel in the
// lowest byte), each holding that plane's bit of the colour number.
struct Spread {
    uint64_t bits[4][256];
};

constexpr Spread make_spread()
{
    Spread s{};
    for (int p = 0; p < 4; ++p)
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if (b & (0x80 >> k))
                    s.bits[p][b] |= static_cast<uint64_t>(1u << p) << (8 * k);
    return s;
}

constexpr Spread spread = make_spread();

// Row y of the shown page as 640 colour indices.
void decode_row(int y, uint8_t* out)
{
    const unsigned start = video.display_start;
    for (int bx = 0; bx < row_bytes; ++bx) {
        // The page may run past the end of the planes only with a display
        // start the game never sets; wrap like the card's address counter.
        unsigned at = (start + static_cast<unsigned>(y * row_bytes + bx)) & 0xFFFFu;
        uint64_t c = spread.bits[0][video.planes[0][at]] | spread.bits[1][video.planes[1][at]] |
                     spread.bits[2][video.planes[2][at]] | spread.bits[3][video.planes[3][at]];
        for (int k = 0; k < 8; ++k)
            out[bx * 8 + k] = static_cast<uint8_t>(c >> (8 * k));
    }
}

uint8_t last_planes[4][page_bytes];
uint16_t last_start = 0;
int have_last = 0;

} // namespace

void shown_page_image(uint8_t* out)
{
    for (int y = 0; y < screen_height; ++y)
        decode_row(y, out + y * screen_width);
}

void decode_shown_page(uint32_t* out, int pitch, const uint32_t* palette)
{
    // Two neighbouring pixels at a time: pair[a | b << 4] holds pixel a's
    // colour in the low half and pixel b's in the high half, in memory order.
    uint32_t pair[256][2];
    for (int i = 0; i < 256; ++i) {
        pair[i][0] = palette[i & 15];
        pair[i][1] = palette[i >> 4];
    }
    const unsigned start = video.display_start;
    for (int y = 0; y < screen_height; ++y) {
        uint32_t* px = out + static_cast<long>(y) * pitch;
        for (int bx = 0; bx < row_bytes; ++bx) {
            const unsigned at = (start + static_cast<unsigned>(y * row_bytes + bx)) & 0xFFFFu;
            const uint64_t c = spread.bits[0][video.planes[0][at]] | spread.bits[1][video.planes[1][at]] |
                               spread.bits[2][video.planes[2][at]] | spread.bits[3][video.planes[3][at]];
            for (int k = 0; k < 4; ++k) {
                // Pixels 2k and 2k + 1 are bytes 2k and 2k + 1 of c.
                const unsigned two = static_cast<unsigned>(c >> (16 * k));
                std::memcpy(px + bx * 8 + 2 * k, pair[(two & 15) | ((two >> 4) & 0xF0)], 8);
            }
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
