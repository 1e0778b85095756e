/*
 * Prepares the game for the picture tools in a fixed order: state, video, glyphs and views are
 * reset, one player and the tree kind are set, and the hole is parsed. The ball then goes on the
 * tee facing the pin, and the preview is drawn before wind and green slope are fixed.
 */
#include "hole_start.h"

#include <cstdio>

#include "core/game_state.h"
#include "course/hole_loader.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/frame.h"
#include "scene/hole_map.h"
#include "scene/wind.h"

int start_hole_for_pictures(const std::string& hole_bytes, int16_t tree_kind)
{
    reset_game_state();
    video_init();
    build_glyph_table(&glyph_table);
    prepare_views();
    game.player_count = 1;
    std::snprintf(game.players[0].name, sizeof game.players[0].name, "player1");
    game.players[0].ball_colour = 12;
    game.tree_kind = tree_kind;
    if (!parse_hole(hole_bytes.data(), hole_bytes.size()))
        return 0;
    game.game_over = 0;
    game.ball = hole.tee;
    game.aim = hole.pin;
    // The preview comes first at every hole: it also makes the surface map.
    draw_on_shown();
    draw_hole_preview();
    wind = WindState{0.0f, 1.0f, 0.0f};
    set_green_slope(0, 0);
    return 1;
}
