// What the game is waiting for: every prompt or screen that waits for a key
// records itself in game.screen where the wait starts, and a retrace (an
// animation, a flight) puts it back to screen_busy. Hosts and pages learn
// from it which keys count now, without looking at the picture.
#pragma once

#include <cstdint>

enum ScreenKind : int16_t {
    screen_busy = 0,     // an animation or a flight: no key is taken
    screen_hint,         // the first page: any key goes on
    screen_start_menu,   // n or r
    screen_file_name,    // a saved game's name, to restore or to save
    screen_player_count, // one or two digits and Enter
    screen_course_list,  // arrows and Enter
    screen_course_name,  // "add course": a course folder's name
    screen_player_name,  // a player's name row of the set-up
    screen_meter_speed,  // the swing speed row
    screen_hook_level,   // the hook and slice row
    screen_confirm,      // "are these correct" row
    screen_sound_menu,   // sound options
    screen_tree_kind,    // 1 or 2
    screen_hole_preview, // a hole's map before its first shot: any key
    screen_turn,         // the 3-D view: every command of a turn
    screen_green,        // the close view of the green: the putting commands
    screen_swing,        // the meter runs: Space taps
    screen_overhead,     // the map with the balls' tracks: any key
    screen_help,         // the help page: any key
    screen_demo,         // the swing demonstration: Space steps it
    screen_scores,       // everyone's scores: any key
    screen_board,        // the leader board: any key
    screen_kinds
};
