// A small stand-in game for the host tests: prompts that discard and then
// wait for a key while stepping the random generator, an animation that reads
// no keys, a tone, page flips, and a score in the game state.
#pragma once

void driver_game();
