// Who plays next: the honour on the first turn of a hole, then the ball
// farthest from the pin among the players who have not finished the hole.
#pragma once

#include <cstdint>

// Sets current_player and clears new_hole. The first turn of a hole gives
// the honour (and, after the first hole, refreshes the leader) and leaves the
// ball alone, since every ball is on the tee; a later turn sets
// player_changed and hands the ball in play over when the player changes.
void choose_next_player();

// The player with the honour on hole hole: the lowest score on the hole
// before, a tie going to the better score on the holes before that, and a
// complete tie to the lower number.
int16_t honour_player(int16_t hole);
