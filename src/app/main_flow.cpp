/*
 * Drives a run from start-up to the end of the game: game_main resets the shared game record,
 * checks that the video card reads back every colour, runs the opening and, unless a game was
 * restored, starts a new one, then hands over to play_holes. play_holes loads each hole by name,
 * trying later names when a file fails, and plays it through play_hole, whose turns go on until
 * every player has holed; after the last hole end_of_game records the scores and shows the board.
 * game.game_over is the flag every loop checks to stop.
 */
#include "app/main_flow.h"

#include <cstdio>

#include "app/turn_order.h"
#include "core/game_state.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen.h"
#include "course/course_card.h"
#include "course/course_list.h"
#include "course/course_search.h"
#include "course/hole_loader.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "opening/opening.h"
#include "platform/files.h"
#include "platform/host.h"
#include "records/leader_board.h"
#include "scene/ball.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/wind.h"
#include "setup/new_game.h"
#include "shot/aim.h"
#include "sound/tones.h"
#include "turn/shot_loop.h"

namespace {

constexpr int message_pause_ticks = 120;
constexpr int further_hole_names = 17;

void pause_ticks(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        wait_retrace();
}

// Writes each of the sixteen colours to one pixel at offset (and also at offset 0 when
// first_byte_too is set) and reads it back; the first colour that does not come back makes the
// result 0.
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

void unable_to_access(const HoleLoadStatus* damaged)
{
    draw_on_shown();
    draw_text(80 * 80 + 10, "unable to access ", 14);
    char course[10];
    int n = 0;
    // The course is the hole name up to its first '.', at most nine characters, so course[9]
    // always has room for the terminator.
    while (n < 9 && game.current_hole_name[n] && game.current_hole_name[n] != '.') {
        course[n] = game.current_hole_name[n];
        ++n;
    }
    course[n] = 0;
    draw_text(80 * 80 + 27, course, 14);
    // The screen goes as the game ends; the player is told what was wrong:
    // a hole file that was read but is damaged, or where the course was
    // looked for.
    char text[2 * file_path_max];
    if (damaged && damaged->fault != hole_fault_none) {
        char line[32] = "";
        if (damaged->line > 0)
            std::snprintf(line, sizeof line, "line %d: ", static_cast<int>(damaged->line));
        std::snprintf(text, sizeof text, "unable to access the course '%s': its hole file '%s' is damaged (%s%s)",
                      course, damaged->path, line, hole_fault_text(damaged->fault));
    } else {
        // A course found in a known folder names that folder; otherwise every place searched is
        // listed.
        int folder = course_folder(course);
        char places[file_path_max];
        if (folder >= 0)
            std::snprintf(places, sizeof places, "'%s', where it was found", files_search_folder(folder));
        else
            course_search_places(places, sizeof places);
        std::snprintf(text, sizeof text,
                      "unable to access the course '%s': no hole file of it could be read in %s (each searched "
                      "for '%s/%s.N' and '%s.N')",
                      course, places, course, course, course);
    }
    host_report_problem(text);
    pause_ticks(message_pause_ticks);
    game.game_over = 1;
}

int16_t players_in_game()
{
    // Clamped to 0..max_players so the loops over players never index past the records.
    if (game.player_count < 0)
        return 0;
    return game.player_count > max_players ? int16_t{max_players} : game.player_count;
}

int16_t every_player_holed()
{
    for (int16_t i = 0; i < players_in_game(); ++i)
        if (!game.players[i].holed)
            return 0;
    return 1;
}

} // namespace

void end_of_game()
{
    // The round is closed first, so the panel and the title stop reporting a hole while the board
    // is shown.
    game.hole_in_play = 0;
    static GameRecordFile board;
    ScoreUpdate result;
    update_score_file("SCORE.ZQ", &board, &result);
    // Said before the board waits for its key: closing the window there ends
    // the run at once.
    char text[2 * file_path_max];
    // A non-empty kept name means the old file could not be read and was set aside under that
    // name.
    if (result.kept[0]) {
        std::snprintf(text, sizeof text,
                      "score.zq in '%s' could not be read as a score file; it is kept as '%s' and a new "
                      "score.zq holds this game",
                      files_game_dir(), result.kept);
        host_report_note(text);
    }
    if (!result.written) {
        std::snprintf(text, sizeof text,
                      "unable to write score.zq in '%s': %s; this game's results are not kept and the old "
                      "file is as it was",
                      files_game_dir(), result.reason);
        host_report_problem(text);
    }
    show_board(&board, result.written ? nullptr : score_unwritten_text);
    game.game_over = 1;
}

void play_hole()
{
    choose_wind();
    start_hole_turns();
    game.current_player = 0;
    setup_camera();
    const int16_t d = trunc16(game.distance_to_aim);
    for (int16_t i = 0; i < players_in_game(); ++i) {
        game.players[i].holed = 0;
        game.players[i].distance = d;
        game.players[i].ball_pos = game.ball;
    }
    // With no players the turn loop is skipped and the hole counts as done at once.
    int16_t all_holed = players_in_game() <= 0 ? 1 : 0;
    while (!all_holed && !game.game_over) {
        choose_next_player();
        setup_camera();
        show_turn_view();
        play_turn();
        if (game.game_over)
            return;
        close_turn();
        all_holed = every_player_holed();
    }
}

void play_holes()
{
    while (!game.game_over && game.current_hole < holes_per_game) {
        set_fill_colour(1);
        fill_block(0, 56000, 0, 1);
        end_fill_colour();
        load_hole(game.current_hole_name);
        if (game.game_over) {
            // A missing or bad hole file is replaced by the next hole of the
            // course, so that the game keeps its eighteen holes. The first
            // damaged one is kept for the message when none can be played.
            static HoleLoadStatus damaged;
            damaged.fault = hole_fault_none;
            // i counts the fallback names: the failing name plus up to 17 further ones are tried.
            // Only a fault other than a failed open is kept, so a plain missing file never hides a
            // damaged one.
            for (int i = 0; game.game_over; ++i) {
                if (hole_load_status.fault != hole_fault_open && damaged.fault == hole_fault_none)
                    damaged = hole_load_status;
                if (i == further_hole_names)
                    break;
                // game_over is cleared before each try because load_hole reports failure by
                // setting it.
                game.game_over = 0;
                next_hole_name(game.current_hole_name);
                if (game.game_over)
                    return; // a name out of range ends the game with its message
                load_hole(game.current_hole_name);
            }
            if (game.game_over) {
                unable_to_access(&damaged);
                return;
            }
            continue; // the name that worked is loaded once more
        }
        load_course_card(game.current_hole_name);
        game.hole_in_play = 1;
        // The real hole number is stored so that the panel can match strokes at this index to the
        // course card.
        game.hole_numbers[game.current_hole] = hole_number_of(game.current_hole_name);
        play_hole();
        // current_hole advances only for a finished hole; after the eighteenth the game is scored
        // instead of taking a new name.
        if (!game.game_over) {
            ++game.current_hole;
            if (game.current_hole < holes_per_game)
                next_hole_name(game.current_hole_name);
            else
                end_of_game();
        }
    }
    game.hole_in_play = 0;
}

int16_t check_display()
{
    // The first call tests offset 0 and offset 32767 on the first page; after a flip, only 32767
    // is tested on the other page. The second flip brings back the page that was shown at the
    // start.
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
    // The random state is reseeded on every call, so each run starts from the same random state.
    game.random_state = random_seed;
    host_discard_keys();
    video_init();

    // check_display gives 1 on failure, and that value goes straight into game_over, so the rest
    // of start-up is skipped.
    game.game_over = check_display();
    if (game.game_over) {
        report_display_failure();
        return;
    }

    game.tree_kind = 0;
    build_glyph_table(&glyph_table);
    opening_sequence();
    prepare_views();
    calibrate_speed();
    // A restored game goes on at its own hole.
    if (!game.game_over && !game.restored) {
        new_game();
        choose_start_hole(game.current_hole_name);
    }
    play_holes();
    game.hole_in_play = 0;
    game.screen = screen_busy; // nothing waits once the game has ended
    text_mode();
}
