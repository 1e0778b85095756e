// Saving a game in progress and taking it back. A saved game keeps the
// players, the strokes of the holes finished, the hole in progress (which is
// started again from the tee), the sound options and the tree kind.
#pragma once

#include <cstdint>

// Writes the players of the game in progress. 1 on success; 0 when the game
// cannot be written as a saved game or the file cannot be written (the old
// file, if any, stays as it was).
int save_game(const char* file_name);

// Takes a saved game back into the game state and sets game.restored. 1 on
// success; 0 when the file is missing, unreadable or holds no game in
// progress: then "unable to restore  try again" is shown and the game is left
// as it was.
int restore_game(const char* file_name);

// The "s" command of a turn: asks for a file name in a box on the shown page
// and saves the game under it. Enter alone goes back to the turn; the game's
// own file names are refused and asked again. 1 when the game was saved (the
// caller ends the game); 0 when the player went back or the save failed (a
// message in the message box first); the picture under the box is put back.
int16_t save_game_from_turn();
