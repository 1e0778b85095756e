// What the game shows before the players are set up: the hint screen, the
// bouncing-ball scene over a golf course by the sea with its jingle, the
// title, and the start menu. Runs on page 0, which is shown and drawn on; the
// first bytes of page 1 hold the balls' off-screen pieces meanwhile.
#pragma once

// The whole sequence; returns once the start menu has been answered: for a
// new game, or with a saved game taken back (game.restored set). When the
// player asked to start without the opening, the menu comes at once over the
// still landscape and title.
void opening_sequence();

// The hint about the help screen and the demonstration; waits for a key.
void show_hint_screen();
// The landscape, then sixty balls launched to the jingle; ends when the last
// balls have come to rest. Keys typed meanwhile are left waiting.
void run_opening_scene();
// "start new game or restore?": waits for n or N (a new game) or r or R (a
// saved game, asked for by name); every other key is ignored.
void start_menu();
