// The pictures of a hole that the course tool and the designer draw with the
// game's own code: the game as it stands at the start of a hole for one
// player, the playing screen from any point and the close view of the green.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "display/draw.h"

// Reads the scrambled hole with the game's own loader for one player,
// "player1", on the first hole, with the tree kind given (0 palms, 1 pines),
// and draws its preview on the shown page, which also makes the surface map
// the views read; calm wind, a flat green. 1 on success; 0 when the loader
// refuses the hole (hole_load_status says why).
int start_hole_for_pictures(const std::string& hole_bytes, int16_t tree_kind);

// The playing screen with the ball at ball looking at aim, as the shown page;
// the wind as it stands.
void draw_playing_view(HolePoint ball, HolePoint aim);

// The close view of the green with the ball at ball and the green's slope
// (k 0..9, index 0..8), the ball drawn, as the shown page. Returns where the
// ball is on the screen; *under is the colour it lies on.
ScreenPoint draw_green_close_view(HolePoint ball, int16_t slope_k, int16_t slope_index, uint8_t* under);
