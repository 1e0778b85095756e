#include "opening/opening.h"

#include <cstdint>

#include "core/game_state.h"
#include "core/random.h"
#include "core/screen.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "opening/bounce.h"
#include "opening/landscape.h"
#include "opening/launches.h"
#include "opening/title.h"
#include "platform/host.h"
#include "records/file_name.h"
#include "records/save_game.h"
#include "scene/camera.h"
#include "scene/wind.h"
#include "sound/tones.h"

namespace {

constexpr uint8_t colour_hint_page = 1;
constexpr uint8_t colour_hint = 14;
constexpr int16_t hint_pause_ticks = 180;

// The scene's script: a lone note before each of the two first balls, which
// then fly alone; the jingle starts with the third.
constexpr uint16_t first_note_divisor = 5409;
constexpr uint16_t second_note_divisor = 4542;
constexpr int16_t lone_note_ticks = 3;
constexpr int16_t before_first_ball_ticks = 60;
constexpr int16_t before_second_ball_ticks = 40;
constexpr int lone_ball_steps = 60;
constexpr uint8_t jingle_start = 8; // past the last note: the next launch plays note 1
constexpr int settling_steps = 100;

constexpr uint8_t colour_menu_box = 4;
constexpr uint8_t colour_menu_text = 11;
constexpr uint8_t colour_menu_clear = 11;
constexpr uint8_t colour_file_name = 14;

uint16_t at(int row, int byte)
{
    return static_cast<uint16_t>(row_bytes * row + byte);
}

void lone_note(uint16_t divisor)
{
    speaker_on_if_enabled(divisor);
    wait_ticks(lone_note_ticks);
    speaker_off_if_enabled();
}

// Asks for the saved game's name below the menu and takes the game back. An
// empty name (Enter alone) or one of dots only goes back to the menu; a
// failed restore says so there.
int restore_from_menu()
{
    draw_text(at(30, 17), "name of saved game", colour_file_name);
    char name[file_name_bytes];
    enter_file_name(at(30, 36), name, colour_file_name);
    if (!file_name_usable(name))
        return 0;
    return restore_game(name);
}

// The course by the sea, with the flag streaming fully to the right.
void draw_still_landscape()
{
    wind_across = 1.0f;
    wind.strength = 1.0f;
    draw_landscape();
}

} // namespace

void show_hint_screen()
{
    set_fill_colour(colour_hint_page);
    fill_block(0, page_bytes, 0, 1);
    end_fill_colour();
    draw_text(at(150, 10), "if this is your first time playing golvantrix, there is a", colour_hint);
    draw_text(at(165, 10), "help screen and hitting demo available.  press h or d after", colour_hint);
    draw_text(at(180, 10), "the actual game begins - after an overhead view.", colour_hint);
    wait_ticks(hint_pause_ticks);
    draw_text(at(255, 30), "press any key", colour_hint);
    host_discard_keys();
    game.screen = screen_hint;
    read_key_stepping_random();
}

void run_opening_scene()
{
    clear_bounce_slots();
    clip_window = ClipWindow{0, screen_width, 0, screen_height};
    make_ball_tile();
    draw_still_landscape();

    lone_note(first_note_divisor);
    wait_ticks(before_first_ball_ticks);
    launch_from_table(launch_table[0]);
    for (int i = 0; i < lone_ball_steps; ++i)
        step_balls();
    lone_note(second_note_divisor);
    wait_ticks(before_second_ball_ticks);
    launch_from_table(launch_table[1]);
    for (int i = 0; i < lone_ball_steps; ++i)
        step_balls();

    jingle_step = jingle_start;
    for (int i = 2; i < launch_count; ++i)
        launch_from_table(launch_table[i]);
    for (int i = 0; i < settling_steps; ++i)
        step_balls();
}

void start_menu()
{
    set_fill_colour(colour_menu_box);
    fill_block(at(10, 15), 50, row_bytes, 18);
    end_fill_colour();
    draw_text(at(15, 17), "start new game or restore?", colour_menu_text);
    // The answers' first letters stand out.
    draw_glyph_xor(at(15, 23), 23, 0);
    draw_glyph_xor(at(15, 35), 27, 0);

    host_discard_keys();
    for (;;) {
        game.screen = screen_start_menu;
        const uint16_t key = read_key_stepping_random();
        if (key == 'n' || key == 'N')
            break;
        if ((key == 'r' || key == 'R') && restore_from_menu())
            break;
    }

    set_fill_colour(colour_menu_clear);
    fill_block(at(28, 15), 50, row_bytes, 30);
    end_fill_colour();
}

void opening_sequence()
{
    if (host_skip_opening()) {
        clip_window = ClipWindow{0, screen_width, 0, screen_height};
        draw_still_landscape();
        draw_title_at_once();
    } else {
        show_hint_screen();
        run_opening_scene();
        draw_title();
    }
    start_menu();
}
