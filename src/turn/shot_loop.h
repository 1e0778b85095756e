// One player's turn: the keys of the shot loop, from the first look at the
// view to the swing that strikes the ball (or the key that ends the game).
#pragma once

#include <cstdint>

// What a key asks of the shot loop.
enum ShotCommand : int16_t {
    command_refused = 0, // not a command: the refusal tone
    command_swing,
    command_longer_club,
    command_shorter_club,
    command_aim_left,
    command_aim_right,
    command_cursor_up,
    command_cursor_down,
    command_help,
    command_demo,
    command_ball_colour,
    command_overhead_view,
    command_save,
    command_sound_menu,
    command_all_scores,
    command_quit,
};

// The command of a key. The numeric keypad with Num Lock on gives digits,
// whose club keys are the other way round from Home, End, PgUp and PgDn.
ShotCommand shot_command(uint16_t key);

// The swing-meter speed (2, 3 or 4 units a tick), the power factor and the
// hook window (before the lie penalty) of a player's setting 0..8: three
// meter speeds times three hook/slice levels. A setting outside 0..8 (the
// settings file may hold one) gets the fast bar, full power and the narrowest
// window.
int16_t meter_speed_for(int16_t setting);
float power_factor_for(int16_t setting);
float hook_window_for(int16_t setting);

// Plays the current player's turn: at most one stroke, recorded; or the game
// ends (Esc, or a saved game).
void play_turn();

// After every swing, struck or missed: the stroke counted and marked on the
// overhead map, the panel redrawn, the holed ball celebrated, the aim back
// on the pin.
void complete_shot();

// The low beep for a key that does nothing here.
void refusal_tone();

// The current player's ball one colour on (15 wraps to 0), shown in the
// panel's marker and on the ball.
void next_ball_colour();

// Every player's card: name, strokes of each hole played and total, shown
// instead of the game view until a key is pressed; the view comes back as
// it was.
void show_all_scores();
