#include "scene/ball.h"

#include "core/game_state.h"
#include "display/draw.h"
#include "display/video.h"

namespace {

// Page offset of the kept block's top left byte, and whether a block is kept.
uint16_t saved_offset;
bool saved;

uint8_t current_ball_colour()
{
    int p = game.current_player;
    if (p < 0 || p >= max_players)
        p = 0;
    return game.players[p].ball_colour & 15;
}

void span(int y, int x0, int x1, uint8_t colour)
{
    draw_span_clipped(static_cast<int16_t>(y), static_cast<int16_t>(x0), static_cast<int16_t>(x1), colour);
}

} // namespace

void draw_ball(int16_t x, int16_t y, int16_t size)
{
    const uint8_t c = current_ball_colour();
    switch (size) {
    case 0:
        span(y - 3, x - 1, x + 1, c);
        span(y - 2, x - 2, x + 2, c);
        span(y - 1, x - 2, x + 2, c);
        span(y, x - 1, x + 1, c);
        break;
    case 1:
        span(y - 2, x - 2, x + 1, c);
        span(y - 1, x - 2, x + 1, c);
        span(y, x - 2, x + 1, c);
        break;
    case 2:
        span(y - 1, x - 1, x + 1, c);
        span(y, x - 1, x + 1, c);
        break;
    default: span(y, x, x + 1, c); break;
    }
    wait_retrace();
}

int save_under_ball(int16_t x, int16_t y)
{
    // The block is 4 rows of 2 bytes from row y - 3; a ball so high or so far
    // out that the block would leave the page keeps nothing (it is clipped
    // away by the view window anyway).
    const int offset = (y - 3) * 80 + (x - 3) / 8;
    if (y < 3 || y >= 350 || x < 0 || x >= 640 || offset < 0 || offset + 3 * 80 + 1 >= page_bytes) {
        saved = false;
        return 0;
    }
    saved_offset = static_cast<uint16_t>(offset);
    saved = true;
    const uint16_t base = static_cast<uint16_t>(draw_page_offset() + saved_offset);
    latched_copy_mode();
    for (int r = 0; r < 4; ++r)
        for (int b = 0; b < 2; ++b) {
            video_read(static_cast<uint16_t>(base + 80 * r + b));
            video_write(static_cast<uint16_t>(ball_save_area + 2 * r + b), 0);
        }
    normal_write_mode();
    return 1;
}

void restore_under_ball()
{
    if (!saved)
        return;
    const uint16_t base = static_cast<uint16_t>(draw_page_offset() + saved_offset);
    latched_copy_mode();
    for (int r = 0; r < 4; ++r)
        for (int b = 0; b < 2; ++b) {
            video_read(static_cast<uint16_t>(ball_save_area + 2 * r + b));
            video_write(static_cast<uint16_t>(base + 80 * r + b), 0);
        }
    normal_write_mode();
}

void draw_splash(int16_t x, int16_t y)
{
    // Light cyan spray rising from the water, then a white spout.
    wait_retrace();
    span(y, x - 1, x + 1, 11);
    wait_retrace();
    wait_retrace();
    span(y - 1, x - 2, x - 1, 11);
    span(y - 1, x + 1, x + 2, 11);
    wait_retrace();
    wait_retrace();
    span(y - 2, x - 3, x - 2, 11);
    span(y - 2, x + 2, x + 3, 11);
    wait_retrace();
    restore_under_ball();
    span(y, x - 1, x + 1, 15);
    wait_retrace();
    span(y - 1, x - 1, x + 1, 15);
    wait_retrace();
    span(y - 2, x, x + 1, 15);
    wait_retrace();
    span(y - 3, x, x + 1, 15);
    wait_retrace();
    restore_under_ball();
}
