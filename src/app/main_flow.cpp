#include "app/main_flow.h"

#include <cstring>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/random.h"
#include "course/course_list.h"
#include "course/hole_loader.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/hole_view.h"
#include "shot/meter.h"
#include "shot/wind.h"

namespace {

constexpr int message_pause_ticks = 120;
constexpr int further_hole_names = 17;

void pause_ticks(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        wait_retrace();
}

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
    pause_ticks(message_pause_ticks);
    host_discard_keys();
    host_text_out("\n\n press any key to exit.");
    host_read_key();
}

// Until the players can be asked for, a game is one player on the built-in
// course.
void set_up_game()
{
    game.player_count = 1;
    std::memset(game.players, 0, sizeof game.players);
    std::strcpy(game.players[0].name, "player1");
    game.players[0].setting = 4;
    game.players[0].ball_colour = 15;
    CourseList courses;
    init_course_list(&courses);
    std::memset(game.current_hole_name, 0, sizeof game.current_hole_name);
    std::memcpy(game.current_hole_name, courses.names[0], course_name_bytes);
    game.current_hole = 0;
    game.tree_kind = 0;
}

// The hole as the player first sees it: the preview with its length, then the
// view from the tee. Until shots can be played, a key moves on to the next
// hole and Esc ends the game.
void show_hole()
{
    choose_wind();
    setup_camera();
    for (int i = 0; i < game.player_count; ++i) {
        game.players[i].holed = 0;
        game.players[i].distance = trunc16(game.distance_to_aim);
        game.players[i].ball_pos = game.ball;
    }
    game.pan_steps = 0;
    draw_hole_view();
    wait_any_key();
    host_discard_keys();
    while (!host_key_waiting())
        random_step();
    if (host_read_key() == key_esc)
        game.game_over = 1;
}

void unable_to_access()
{
    draw_text(80 * 80 + 10, "unable to access ", 14);
    char course[10];
    int n = 0;
    while (n < 9 && game.current_hole_name[n] && game.current_hole_name[n] != '.') {
        course[n] = game.current_hole_name[n];
        ++n;
    }
    course[n] = 0;
    draw_text(80 * 80 + 27, course, 14);
    pause_ticks(message_pause_ticks);
    game.game_over = 1;
}

void play_holes()
{
    while (!game.game_over && game.current_hole < holes_per_game) {
        set_fill_colour(1);
        fill_block(0, 56000, 0, 1);
        end_fill_colour();
        load_hole(game.current_hole_name);
        if (game.game_over) {
            for (int i = 0; i < further_hole_names && game.game_over; ++i) {
                game.game_over = 0;
                next_hole_name(game.current_hole_name);
                if (game.game_over)
                    return; // the name itself is out of range
                load_hole(game.current_hole_name);
            }
            if (game.game_over)
                unable_to_access();
            continue; // the name that worked is loaded once more
        }
        show_hole();
        if (!game.game_over) {
            ++game.current_hole;
            if (game.current_hole < holes_per_game)
                next_hole_name(game.current_hole_name);
            else
                game.game_over = 1;
        }
    }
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
    prepare_views();
    calibrate_speed();
    if (!game.game_over) {
        set_up_game();
        choose_start_hole(game.current_hole_name);
    }
    play_holes();
    text_mode();
}
