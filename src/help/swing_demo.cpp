#include "help/swing_demo.h"

#include <cstdint>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/screen.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"
#include "shot/meter.h"
#include "sound/tones.h"

namespace {

constexpr uint8_t colour_caption = 15;
constexpr uint8_t colour_zero_line_caption = 14;
constexpr int16_t pause_ticks = 120;
constexpr int caption_rows = 12;
constexpr int caption_byte = 9;
constexpr int clear_byte = 8;

uint16_t at(int row, int byte)
{
    return static_cast<uint16_t>(row_bytes * row + byte);
}

// Blacks out a caption's place on the shown page.
void clear_caption(int row, int width)
{
    set_fill_colour(0);
    fill_block(static_cast<uint16_t>(draw_page_offset() + at(row, clear_byte)), static_cast<uint16_t>(width),
               row_bytes, caption_rows);
    end_fill_colour();
}

void caption(int row, const char* text, uint8_t colour)
{
    draw_text(at(row, caption_byte), text, colour);
}

// Keys typed ahead count and other keys are dropped, so a player can run
// through the demonstration as fast as the meter moves.
void wait_for_space()
{
    game.screen = screen_demo;
    while (host_read_key() != key_space) {
    }
}

void meter_steps(int n)
{
    for (int i = 0; i < n; ++i) {
        wait_retrace();
        meter_step();
        draw_meter_arrow();
    }
}

// The third tap above and below the zero line; on the green it changes only
// the putt's power.
const char* third_tap_caption(const char* off_green)
{
    return game.green_view ? "tapping 3rd time here reduces power" : off_green;
}

} // namespace

void run_swing_demo()
{
    // A black page in front, then the game view copied onto it through the
    // latches, all four planes a byte at a time, from the top down.
    draw_on_hidden();
    set_fill_colour(0);
    fill_block(draw_page_offset(), page_bytes, 0, 1);
    end_fill_colour();
    wait_retrace();
    flip_pages();
    draw_on_shown();
    const uint16_t shown = draw_page_offset();
    const uint16_t view = shown == 0 ? page1_offset : 0;
    latched_copy_mode();
    for (uint16_t i = 0; i < page_bytes; ++i) {
        video_read(static_cast<uint16_t>(view + i));
        video_write(static_cast<uint16_t>(shown + i), 0);
    }
    normal_write_mode();
    draw_text_xor(at(88, 39), "demo", 1);

    clear_caption(269, 36);
    caption(271, "begin swing by tapping space bar", colour_zero_line_caption);
    wait_for_space();

    // The first step of the real swing is one unit; then the medium bar's.
    caption(271, "arrow starts moving up the grid ", colour_zero_line_caption);
    const int16_t own_speed = game.meter_speed;
    game.meter_speed = 1;
    meter_step();
    game.meter_speed = 3;
    meter_steps(51); // position 154, level with the fourth red line

    clear_caption(114, 48);
    caption(116, "pressing space bar here gives 60 percent power", colour_caption);
    wait_ticks(pause_ticks);

    meter_steps(15); // position 199, at full power
    clear_caption(33, 42);
    clear_caption(51, 51);
    clear_caption(69, 40);
    caption(71, "pressing space bar here gives max power", colour_zero_line_caption);
    caption(53, "waiting past maximum power reduces power rapidly", colour_caption);
    caption(35, "waiting until here will miss the shot", colour_caption);
    wait_for_space();

    // The power tap's drop, shown with the next step.
    caption(71, "arrow begins descending                ", colour_zero_line_caption);
    swing_meter.position = static_cast<int16_t>(swing_meter.position - 7);
    wait_retrace();
    swing_meter.rising = 0;
    meter_steps(60); // position 12

    clear_caption(254, 37);
    caption(256, third_tap_caption("tapping 3rd time here slices right "), colour_caption);
    wait_ticks(pause_ticks);

    meter_steps(4); // the zero line
    caption(271, "tap 3rd time here for best shot ", colour_zero_line_caption);
    wait_ticks(pause_ticks);

    // Below the zero line; after a missed swing the arrow clicks and stays.
    meter_steps(3);
    clear_caption(284, 37);
    clear_caption(299, 45);
    caption(286, third_tap_caption("tapping 3rd time here hooks left   "), colour_caption);
    caption(301, "too early or too late and you miss the shot", colour_caption);
    wait_for_space();

    // The game view's own page was never drawn on.
    flip_pages();
    draw_on_shown();
    game.meter_speed = own_speed;
    swing_meter.previous_position = 0;
    swing_meter.position = 0;
    swing_meter.rising = 1;
}
