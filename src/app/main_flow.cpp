#include "app/main_flow.h"

#include "app/game_state.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"

namespace {

constexpr int message_pause_ticks = 120;

int16_t colours_read_back(uint16_t offset, int first_byte_too)
{
    for (uint8_t c = 0; c < 16; ++c) {
        if (first_byte_too) {
            fill_span_bits(0, 0, 1, c);
            if (read_pixel_planes(0x80, 0) != c)
                return 0;
        }
        fill_span_bits(offset, 0, 1, c);
        if (read_pixel_planes(0x80, offset) != c)
            return 0;
    }
    return 1;
}

void report_display_failure()
{
    text_mode();
    host_text_out("\n Your system is incapable of running GOLVANTRIX.");
    host_text_out("\n I have attempted to read and write all 16 colors");
    host_text_out("\n in the first and last bytes of an EGA/VGA card");
    host_text_out("\n and your system did not respond correctly.\n");
    for (int i = 0; i < message_pause_ticks; ++i)
        wait_retrace();
    host_discard_keys();
    host_text_out("\n\n press any key to exit.");
    host_read_key();
}

} // namespace

int16_t check_display()
{
    if (!colours_read_back(32767, 1))
        return 1;
    flip_pages();
    if (!colours_read_back(32767, 0))
        return 1;
    flip_pages();
    return 0;
}

void game_main()
{
    game.game_over = 0;
    game.restored = 0;
    game.sound_flags = sound_tree_tone | sound_strike_tone | sound_sunk_tune;
    game.meter_speed = 4;
    game.power_factor = 1.0f;
    game.pan_steps = 0;
    game.random_state = random_seed;
    host_discard_keys();
    video_init();

    game.game_over = check_display();
    if (game.game_over) {
        report_display_failure();
        return;
    }

    game.tree_kind = 0;
    build_glyph_table(&glyph_table);
    init_dither_source();
    reset_pages();
    calibrate_speed();
    text_mode();
}
