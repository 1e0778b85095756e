/*
 * Models the card's four video planes and its write registers, and tracks which of two pages is
 * shown and which one drawing goes to. Every run of bytes goes through video_write_run, which
 * applies the write mode, set/reset, bit mask and latches; the map mask then picks the planes that
 * change. flip_pages swaps the shown page but leaves draw_base alone, so draw_on_shown or
 * draw_on_hidden has to follow it.
 */
#include "display/video.h"

#include <cstring>

#include "core/game_state.h"
#include "core/screen.h"
#include "platform/host.h"

VideoMemory video;
PageState page_state;
float speed_factor = 18.0f;
int16_t band_height = 75;

namespace {

// With these values, a write stores the given byte unchanged in all four planes.
void idle_registers()
{
    video.map_mask = 15;
    video.set_reset = 0;
    video.enable_set_reset = 0;
    video.read_map = 0;
    video.write_mode = 0;
    video.bit_mask = 0xFF;
}

} // namespace

void video_write_run(uint16_t offset, uint16_t count, uint8_t value)
{
    // Every byte of the run gets the same planes, so each plane is worked
    // out once and then laid down in one go. The bit mask mixes in the
    // latches, which are the same for every byte of the run.
    uint8_t plane_value[4];
    for (int p = 0; p < 4; ++p) {
        // Write mode 1 stores the latches as they are, so value, set/reset and the bit mask play
        // no part.
        if (video.write_mode == 1) {
            plane_value[p] = video.latch[p];
        } else {
            unsigned n = value;
            if (video.enable_set_reset & (1u << p))
                n = (video.set_reset & (1u << p)) ? 0xFFu : 0x00u;
            plane_value[p] = static_cast<uint8_t>((n & video.bit_mask) | (video.latch[p] & ~video.bit_mask));
        }
    }
    while (count > 0) {
        // Splits the run where the planes end: offset 65530 with count 10 writes 6 bytes, then
        // wraps to offset 0 for the last 4.
        uint32_t room = 65536u - offset;
        uint16_t n = count < room ? count : static_cast<uint16_t>(room);
        for (int p = 0; p < 4; ++p)
            if (video.map_mask & (1u << p))
                std::memset(&video.planes[p][offset], plane_value[p], n);
        offset = static_cast<uint16_t>(offset + n);
        count = static_cast<uint16_t>(count - n);
    }
}

void video_init()
{
    page_state.show_start = 0;
    page_state.draw_base = 0;
    page_state.draw_on_shown = 1;
    // Setting the graphics mode clears the planes and idles the registers.
    std::memset(video.planes, 0, sizeof video.planes);
    std::memset(video.latch, 0, sizeof video.latch);
    idle_registers();
    video.display_start = 0;
}

void text_mode()
{
    host_text_mode();
}

void wait_retrace()
{
    // A screen that waits for a key sets itself again before each read.
    game.screen = screen_busy;
    host_wait_retrace();
}

void flip_pages()
{
    wait_retrace();
    // Any nonzero show_start counts as page 1, so the swap always lands on 0 or page1_offset.
    if (page_state.show_start != 0) {
        video.display_start = 0;
        page_state.show_start = 0;
    } else {
        video.display_start = page1_offset;
        page_state.show_start = page1_offset;
    }
    normal_write_mode();
}

void draw_on_shown()
{
    page_state.draw_on_shown = 1;
    page_state.draw_base = page_state.show_start != 0 ? page1_offset : 0;
}

void draw_on_hidden()
{
    page_state.draw_on_shown = 0;
    page_state.draw_base = page_state.show_start != 0 ? 0 : page1_offset;
}

// Gives the same page that draw_base is set to, but works it out from the two flags.
uint16_t draw_page_offset()
{
    bool page1 = (page_state.show_start != 0 && page_state.draw_on_shown == 1) ||
                 (page_state.show_start == 0 && page_state.draw_on_shown == 0);
    return page1 ? page1_offset : 0;
}

void latched_copy_mode()
{
    video.write_mode = 1;
}
void normal_write_mode()
{
    video.write_mode = 0;
}

// Planes named in colour take 0xFF, and the rest take the written byte. A write of 0, as
// fill_block makes, therefore gives exactly colour: with 5, only planes 0 and 2 are set.
void set_fill_colour(uint8_t colour)
{
    video.enable_set_reset = colour & 15;
    video.set_reset = 15;
}

void end_fill_colour()
{
    video.enable_set_reset = 0;
}

void set_plane_mask(uint8_t mask)
{
    video.map_mask = mask & 15;
}

// draw_on_shown keeps its old value.
void reset_pages()
{
    page_state.draw_base = 0;
    page_state.show_start = 0;
    band_height = 75;
}

void fill_block(uint16_t offset, uint16_t width, uint16_t stride, uint16_t rows)
{
    uint16_t row_start = offset;
    for (uint16_t r = 0; r < rows; ++r) {
        video_write_run(row_start, width, 0);
        row_start = static_cast<uint16_t>(row_start + stride);
    }
}

void init_dither_source()
{
    set_plane_mask(2);
    video_write(dither_source, 0x55);
    video_write(dither_source + 1, 0xAA);
    set_plane_mask(4);
    video_write(dither_source, 0x55);
    video_write(dither_source + 1, 0xAA);
    set_plane_mask(15);
}

// 500 or more polls per retrace gives 18; fewer gives 12.
float speed_factor_for_polls(int32_t polls)
{
    return polls >= 500 ? 18.0f : 12.0f;
}

void calibrate_speed()
{
    speed_factor = speed_factor_for_polls(host_polls_per_retrace());
}

uint8_t page_pixel(uint16_t base, int x, int y)
{
    // x = 10 reads byte 1, bit 5, and plane p supplies bit p of the colour.
    uint16_t at = static_cast<uint16_t>(base + row_bytes * y + x / 8);
    unsigned bit = 7u - static_cast<unsigned>(x % 8);
    uint8_t c = 0;
    for (int p = 0; p < 4; ++p)
        c = static_cast<uint8_t>(c | (((video.planes[p][at] >> bit) & 1u) << p));
    return c;
}
