// The panel: what a player needs beside the picture, made from the game's
// state alone. Which keys the screen that waits now takes (and the gamepad
// buttons that send them), the hole with its par and length from the course's
// card, whose turn it is, everyone's strokes and score against par, and the
// short form of it all for a window's title. Pages, windows and tests read
// it; it never changes the game.
#pragma once

#include <cstdint>

// Writes the panel as one JSON object into out (zero-terminated):
//   screen       what waits now ("turn", "start_menu", ..., "busy")
//   keys         the key-script tokens that screen takes
//   text         1 where typed letters and digits are taken
//   pad          gamepad button -> key-script tokens for that screen (one
//                token, or a few separated by spaces, sent one after another)
//   hole         {number, name, par, yards} or null outside a round
//   turn_player  index into players, -1 when no turn is being played
//   players      [{name, total, hole_strokes, to_par}]
//   title        the window's title
// Returns the length, or 0 when it does not fit.
unsigned game_panel_json(char* out, unsigned cap);

// The window's title alone ("golvantrix — hole 8 · par 4 · alice +1", or
// "golvantrix" outside a round), UTF-8. Returns the length, 0 when it does
// not fit.
unsigned game_window_title(char* out, unsigned cap);

// The name of a screen kind as the panel gives it.
const char* screen_name(int16_t screen);

// A player's strokes against the par of the holes counted in their total;
// 0 with *known cleared when the course has no card for one of them.
int player_to_par(int player, int* known);
