/*
 * Runs one player's turn: play_turn sets the turn up, then reads keys one at a time, maps each
 * through shot_command to a ShotCommand and acts on it until a command clears keep_going. A swing
 * ends the turn through complete_shot, which counts the stroke, records the ball's map point and
 * resets the aim to the pin. Quitting, or a save that succeeds, ends the turn and sets
 * game.game_over. The player's setting chooses the meter speed, power factor and hook window used
 * by the turn's swing. All other commands return to the loop for the next key.
 */
#include "turn/shot_loop.h"

#include "core/game_state.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen.h"
#include "course/hole_model.h"
#include "display/text.h"
#include "display/video.h"
#include "help/help_screen.h"
#include "help/swing_demo.h"
#include "platform/host.h"
#include "records/leader_board.h"
#include "records/save_game.h"
#include "scene/ball.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/panel.h"
#include "scene/wind.h"
#include "shot/aim.h"
#include "shot/clubs.h"
#include "shot/flight.h"
#include "shot/meter.h"
#include "shot/roll.h"
#include "sound/sound_menu.h"
#include "sound/tones.h"

namespace {

// Short low tone for a key or command that cannot act now.
constexpr int16_t refusal_frequency = 120;
constexpr uint16_t refusal_ticks = 4;
// Byte offset on the page at 80 bytes per row: row 50, byte 60.
constexpr uint16_t message_place = 50 * 80 + 60;
constexpr uint8_t message_plane = 1;
constexpr int16_t message_ticks = 120;
constexpr const char* score_file_name = "score.zq";

// The card of all scores: the panel's header and rows on a red band, one
// row per player.
constexpr uint16_t card_header_row = 40;
constexpr uint16_t card_first_row = 60;
constexpr uint16_t card_row_step = 20;
constexpr uint8_t card_band_colour = 4;
constexpr uint8_t card_header_colour = 10;
constexpr uint8_t card_row_colour = 11;

// Nonzero while play_turn should keep reading keys; start_turn sets it, and a swing, quit or
// successful save clears it.
int16_t keep_going;
// Nonzero while the overhead map is on the shown page; the next key only flips back.
int16_t overhead_shown;

// The record of game.current_player; an index outside 0..max_players-1 is read as player 0.
PlayerRecord& current_record()
{
    int16_t p = game.current_player;
    if (p < 0 || p >= max_players)
        p = 0;
    return game.players[p];
}

// player_count kept to 1..max_players, so the card always has at least one row.
int16_t players_in_game()
{
    if (game.player_count < 1)
        return 1;
    return game.player_count > max_players ? int16_t{max_players} : game.player_count;
}

// Must run before the meter: the swing reads meter_speed, power_factor and hook_window from these
// globals.
void set_swing_for_setting()
{
    const int16_t setting = current_record().setting;
    game.meter_speed = meter_speed_for(setting);
    game.power_factor = power_factor_for(setting);
    // A poor lie makes the same tap error a larger hook.
    hook_window = hook_window_for(setting) - lie_penalty;
}

// Prepares a turn on the shown page: clears the holed-out flag, the fine aim and the overhead
// flag, puts up the aim marker (or, in the green view, the cursor at its start point) and loads
// the swing values for the player's setting.
void start_turn()
{
    draw_on_shown();
    fine_aim = 0;
    overhead_shown = 0;
    game.holed_out = 0;
    if (game.green_view) {
        game.pan_steps = 0;
        aim_cursor = ScreenPoint{cursor_start_x, cursor_start_y};
        save_under_marker(cursor_start_x, cursor_start_y);
        draw_aim_marker(cursor_start_x, cursor_start_y);
    } else {
        // The pans of this ball stay counted: the view shown is the panned
        // one, and the club chosen for it stays.
        save_under_marker(marker_column, marker_row);
        draw_aim_marker(marker_column, marker_row);
    }
    set_swing_for_setting();
    keep_going = 1;
    // With no pans the club is chosen afresh; after pans the club is kept and only the distance is
    // redrawn.
    if (game.pan_steps == 0)
        choose_club();
    else
        redraw_distance();
    draw_club_name();
}

// The three taps, then the stroke they make: a putt in the green view, a
// full shot (or the putter along the ground) in the 3-D view.
void swing()
{
    // Cleared first, so the turn ends after this one stroke whether it was missed or struck.
    keep_going = 0;
    const SwingResult result = run_swing_meter();
    // A missed swing leaves the ball where it was, but complete_shot still counts it.
    if (result.missed)
        landing_point = game.ball;
    else if (game.green_view)
        putt_ball(stroke_power(result), club);
    else
        fly_ball(stroke_power(result), result.hook, club);
    complete_shot();
}

// The map goes on the other page, which is then shown; play_turn flips back on the next key, so
// the turn's view page stays as it was.
void show_overhead_view()
{
    flip_pages();
    draw_on_shown();
    draw_hole_map();
    draw_on_shown();
    draw_continue_prompt();
    overhead_shown = 1;
}

void leave_game()
{
    game.game_over = 1;
    keep_going = 0;
}

// Esc: the board as it stands, without this game, and the game is over.
void quit_game()
{
    show_leader_board(score_file_name);
    leave_game();
}

void save_and_leave()
{
    // The game ends only when the save reports success; otherwise the turn goes on.
    if (save_game_from_turn())
        leave_game();
}

void aim_or_refuse(int16_t done)
{
    if (!done)
        refusal_tone();
}

void cursor_or_refuse(int16_t step)
{
    // The cursor moves only in the green view; in the 3-D view Up and Down are refused.
    if (!game.green_view) {
        refusal_tone();
        return;
    }
    if (step < 0)
        aim_up();
    else
        aim_down();
}

void run_command(ShotCommand command)
{
    switch (command) {
    case command_longer_club: club_longer(); break;
    case command_shorter_club: club_shorter(); break;
    case command_aim_left: aim_or_refuse(aim_left()); break;
    case command_aim_right: aim_or_refuse(aim_right()); break;
    case command_cursor_up: cursor_or_refuse(-1); break;
    case command_cursor_down: cursor_or_refuse(1); break;
    case command_ball_colour: next_ball_colour(); break;
    case command_overhead_view: show_overhead_view(); break;
    case command_all_scores: show_all_scores(); break;
    case command_save: save_and_leave(); break;
    case command_quit: quit_game(); break;
    case command_swing: swing(); break;
    case command_help: show_help_screen(); break;
    case command_demo: run_swing_demo(); break;
    case command_sound_menu: sound_setup_menu_keep_view(); break;
    // An unmapped key is refused and also steps the random sequence.
    case command_refused:
    default:
        refusal_tone();
        random_step();
        break;
    }
}

} // namespace

// Keypad digits share commands with the arrow and paging keys; 's', 't' and 'a' are taken in lower
// case only.
ShotCommand shot_command(uint16_t key)
{
    switch (key) {
    case key_space: return command_swing;
    case key_pgup:
    case key_home:
    case '1':
    case '3': return command_longer_club;
    case key_pgdn:
    case key_end:
    case '7':
    case '9': return command_shorter_club;
    case key_left:
    case '4': return command_aim_left;
    case key_right:
    case '6': return command_aim_right;
    case key_up:
    case '8': return command_cursor_up;
    case key_down:
    case '2': return command_cursor_down;
    case '?':
    case 'h':
    case 'H': return command_help;
    case 'd':
    case 'D': return command_demo;
    case 'c':
    case 'C': return command_ball_colour;
    case 'o':
    case 'O': return command_overhead_view;
    case 's': return command_save;
    case 't': return command_sound_menu;
    case 'a': return command_all_scores;
    case key_esc: return command_quit;
    default: return command_refused;
    }
}

// Settings 0..2 give speed 2, 3..5 give 3, and any other value, negative ones too, gives 4.
int16_t meter_speed_for(int16_t setting)
{
    if (setting >= 0 && setting <= 2)
        return 2;
    if (setting >= 3 && setting <= 5)
        return 3;
    return 4;
}

float power_factor_for(int16_t setting)
{
    static const float factors[9] = {0.80f, 0.82f, 0.84f, 0.88f, 0.90f, 0.92f, 0.96f, 0.98f, 1.00f};
    // Setting 3 gives 0.88; a setting outside 0..8 gives full power 1.00.
    return setting >= 0 && setting <= 8 ? factors[setting] : 1.00f;
}

float hook_window_for(int16_t setting)
{
    if (setting < 0 || setting > 8)
        return 30.0f;
    // The window cycles with the setting: setting 4 gives 4 % 3 = 1, so 45; out-of-range settings
    // take 30.
    static const float windows[3] = {60.0f, 45.0f, 30.0f};
    return windows[setting % 3];
}

void play_turn()
{
    start_turn();
    for (;;) {
        // Keys typed while a command ran are not acted on.
        host_discard_keys();
        // Checked after each command, so one that cleared keep_going ends the turn before another
        // key is read.
        if (!keep_going)
            return;
        // Set again before every key, since commands such as the sound menu or the card change
        // game.screen.
        game.screen = overhead_shown ? screen_overhead : game.green_view ? screen_green : screen_turn;
        const uint16_t key = read_key_stepping_random();
        if (overhead_shown) {
            // Any key only closes the overhead view, Space and Esc too.
            flip_pages();
            overhead_shown = 0;
            draw_on_shown();
            continue;
        }
        run_command(shot_command(key));
    }
}

// Counts the stroke on the current hole and records the ball's map point at index strokes (before
// the increment) while it fits track_points: on the first stroke track[0] gets the ball's new
// point and strokes becomes 1.
void complete_shot()
{
    PlayerRecord& p = current_record();
    const int16_t hole_index = game.current_hole;
    if (hole_index >= 0 && hole_index < holes_per_game) {
        const int16_t strokes = p.strokes[hole_index];
        const ScreenPoint m = to_map(game.ball.x, game.ball.y);
        if (strokes >= 0 && strokes < track_points)
            p.track[strokes] = TrackPoint{m.x, m.y};
        // Every swing counts, a miss and a ball replayed from water too.
        p.strokes[hole_index] = static_cast<int16_t>(strokes + 1);
    }
    draw_status_panel();
    // A holed ball plays the tune when that option is on; with it off, only the 3-D view shows
    // "great shot" for 120 ticks, and a holed putt gets nothing.
    if (game.holed_out) {
        if (game.sound_flags & sound_sunk_tune) {
            play_sunk_tune();
        } else if (!game.green_view) {
            draw_text_xor(message_place, "great shot", message_plane);
            wait_ticks(message_ticks);
            clear_message_box();
        }
    }
    // The next aim starts from the pin again.
    game.aim = hole.pin;
}

void refusal_tone()
{
    play_tone(refusal_frequency, refusal_ticks);
}

// Steps the ball colour through 0..15 and redraws the panel marker and the ball; colour 15 wraps
// to 0, and so does a stored 0x1F.
void next_ball_colour()
{
    PlayerRecord& p = current_record();
    // Colours from the settings file may have high bits; only the low four
    // count, as they do on the card.
    p.ball_colour = static_cast<uint8_t>(((p.ball_colour & 15) + 1) & 15);
    uint16_t place = panel_lower_marker;
    // With one or two players player 0's marker is the upper one; with more, the leader's is upper
    // and every other player's lower.
    if (game.player_count <= 2)
        place = game.current_player == 0 ? panel_upper_marker : panel_lower_marker;
    else if (game.current_player == game.leader)
        place = panel_upper_marker;
    draw_player_marker(place, game.current_player);
    draw_ball(game.ball_screen_x, game.ball_screen_y, 0);
}

void show_all_scores()
{
    // The hidden page is cleared and given its band before it is shown, so the card appears at
    // once; the text then goes on the shown page.
    draw_on_hidden();
    set_fill_colour(0);
    fill_block(draw_page_offset(), page_bytes, 0, 1);
    const int16_t count = players_in_game();
    const auto band_top = static_cast<uint16_t>(card_header_row - 8);
    // For two players the band starts at row 32 and runs 60 + 40 - 32 = 68 rows, down to row 99,
    // under the header and the rows at 60 and 80.
    const auto band_rows = static_cast<uint16_t>(card_first_row + card_row_step * count - band_top);
    set_fill_colour(card_band_colour);
    fill_block(static_cast<uint16_t>(draw_page_offset() + band_top * 80), 80, 80, band_rows);
    end_fill_colour();
    wait_retrace();
    flip_pages();
    draw_on_shown();

    draw_score_header(static_cast<uint16_t>(card_header_row * 80), card_header_colour);
    for (int16_t i = 0; i < count; ++i) {
        const auto row = static_cast<uint16_t>(card_first_row + card_row_step * i);
        draw_score_row(static_cast<uint16_t>(row * 80 + 2), i, card_row_colour);
        draw_player_marker(static_cast<uint16_t>((row + 1) * 80 + 1), i);
    }
    draw_text(300 * 80 + 25, "press any key to return to game", 14);

    host_discard_keys();
    game.screen = screen_scores;
    read_key_stepping_random();
    // Back to the page with the game view, which the card never touched.
    flip_pages();
    draw_on_shown();
}
