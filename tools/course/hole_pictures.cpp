/*
 * Sets up the game's state and drawing for one player on a hole and draws still pictures of it.
 * start_hole_for_pictures must succeed first, because the other two read the hole it loads. Each
 * of those two sets the ball and aim, places the camera, draws and flips the pages, then shows the
 * distance on the shown page.
 */
#include "hole_pictures.h"

#include <cstdio>

#include "core/game_state.h"
#include "course/hole_loader.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/ball.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/wind.h"
#include "shot/clubs.h"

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
    // parse_hole can leave game.game_over set, so it is cleared before any drawing.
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

void draw_playing_view(HolePoint ball, HolePoint aim)
{
    game.ball = ball;
    game.aim = aim;
    setup_camera();
    draw_hole_view();
    flip_pages();
    draw_on_shown();
    show_distance();
}

ScreenPoint draw_green_close_view(HolePoint ball, int16_t slope_k, int16_t slope_index, uint8_t* under)
{
    game.ball = ball;
    game.aim = hole.pin;
    set_green_slope(slope_k, slope_index);
    setup_camera();
    paint_green_view();
    flip_pages();
    draw_on_shown();
    const ScreenPoint b = to_green_screen(game.ball.x, game.ball.y);
    game.ball_screen_x = b.x;
    game.ball_screen_y = b.y;
    *under = read_pixel(b.x, b.y);
    game.in_sand = *under == 15;
    save_under_ball(b.x, b.y);
    draw_ball(b.x, b.y, 0);
    show_distance();
    return b;
}
