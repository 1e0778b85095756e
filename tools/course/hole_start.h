// The game as it stands at the start of a hole for one player, for the
// pictures of a hole that the course tool and the designer draw with the
// game's own code.
#pragma once

#include <cstdint>
#include <string>

// Reads the scrambled hole with the game's own loader for one player,
// "player1", on the first hole, with the tree kind given (0 palms, 1 pines),
// and draws its preview on the shown page, which also makes the surface map
// the views read; calm wind, a flat green. 1 on success; 0 when the loader
// refuses the hole (hole_load_status says why).
int start_hole_for_pictures(const std::string& hole_bytes, int16_t tree_kind);
