// The EGA card as the game drives it: four 64 KiB bit planes, the latches and
// the few registers the drawing code sets, plus the two-page scheme. All
// drawing goes through video_write and video_read so that every picture is
// exactly what the card would have made of the same writes.
#pragma once

#include <cstdint>

constexpr uint16_t page_bytes = 28000; // 350 rows of 80 bytes
constexpr uint16_t page1_offset = 28000;
constexpr uint16_t dither_source = 56000; // two pattern bytes, never shown
constexpr int screen_width = 640;
constexpr int screen_height = 350;
constexpr int row_bytes = 80;

struct VideoMemory {
    uint8_t planes[4][65536];
    uint8_t latch[4];
    uint8_t map_mask;         // planes a write may change
    uint8_t set_reset;        // value for planes enabled below
    uint8_t enable_set_reset; // planes that take set_reset
    uint8_t read_map;         // plane returned by a read
    uint8_t write_mode;       // 0 normal, 1 latched copy
    uint8_t bit_mask;         // pixels a normal write may change
    uint16_t display_start;   // video offset of the first shown byte
};

struct PageState {
    uint16_t show_start;   // 0 or 28000
    uint16_t draw_base;    // video offset of DrawPage: 0 or 28000
    int16_t draw_on_shown; // DrawPage was last chosen as the shown page
};

extern VideoMemory video;
extern PageState page_state;
extern float speed_factor;
extern int16_t band_height; // the view frame's ground band, set by reset_pages

// Memory access through the register model. A read loads all four latches
// and returns the plane named by the read map select. A write changes the
// planes of the map mask: in write mode 1 they take the latches; in write
// mode 0 each takes the written byte (or its set/reset value where enabled)
// in the pixels of the bit mask and its latch everywhere else.
inline uint8_t video_read(uint16_t offset)
{
    video.latch[0] = video.planes[0][offset];
    video.latch[1] = video.planes[1][offset];
    video.latch[2] = video.planes[2][offset];
    video.latch[3] = video.planes[3][offset];
    return video.latch[video.read_map & 3];
}

inline void video_write(uint16_t offset, uint8_t value)
{
    const unsigned mask = video.map_mask;
    const unsigned bits = video.bit_mask;
    for (int p = 0; p < 4; ++p) {
        if (!(mask & (1u << p)))
            continue;
        unsigned stored;
        if (video.write_mode == 1) {
            stored = video.latch[p];
        } else {
            unsigned n = value;
            if (video.enable_set_reset & (1u << p))
                n = (video.set_reset & (1u << p)) ? 0xFFu : 0x00u;
            stored = (n & bits) | (video.latch[p] & ~bits);
        }
        video.planes[p][offset] = static_cast<uint8_t>(stored);
    }
}

// A read of the byte at offset followed by a write that puts colour into the
// pixels of mask and keeps the others, as a set/reset fill through the bit
// mask does (map mask 15). The latches hold the byte as read, as after the
// real sequence; the registers are not touched.
inline void video_colour_bits(uint16_t offset, uint8_t mask, uint8_t colour)
{
    for (int p = 0; p < 4; ++p) {
        uint8_t old = video.planes[p][offset];
        video.latch[p] = old;
        video.planes[p][offset] = static_cast<uint8_t>((colour >> p) & 1u ? (old | mask) : (old & ~mask));
    }
}

// The same byte written to count consecutive offsets (wrapping at the end of
// video memory like single writes): what a block fill of one row does.
void video_write_run(uint16_t offset, uint16_t count, uint8_t value);

// Page and register operations.
void video_init();
void text_mode();
void wait_retrace();
void flip_pages();
void draw_on_shown();
void draw_on_hidden();
uint16_t draw_page_offset();
void latched_copy_mode();
void normal_write_mode();
void set_fill_colour(uint8_t colour);
void end_fill_colour();
void set_plane_mask(uint8_t mask);
void reset_pages();
void fill_block(uint16_t offset, uint16_t width, uint16_t stride, uint16_t rows);
void init_dither_source();
void calibrate_speed();
// The ball-flight resolution for a machine that polls the retrace status
// this many times per display period: 18.0 from 500 polls on, else 12.0.
float speed_factor_for_polls(int32_t polls);

// Colour 0..15 of pixel (x, y) of the page starting at video offset base.
uint8_t page_pixel(uint16_t base, int x, int y);
