#include "turn/hole_turn.h"

#include "core/fixed16.h"
#include "core/game_state.h"
#include "core/screen.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/ball.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "shot/aim.h"
#include "sound/tones.h"

namespace {

constexpr int16_t green_turn_pause_ticks = 60;

// The ball as the previous turn's shot loop found it; at the start of a hole
// a point beside the tee, so that the first turn never counts as the same.
HolePoint previous_ball;

// The colour of the view under the ball image at ball_screen, from the
// background kept under it (4 rows of 2 bytes from row y - 3, byte
// (x - 3) / 8).
uint8_t colour_under_ball()
{
    const int x = game.ball_screen_x;
    const int byte = x / 8 - (x - 3) / 8;
    if (x < 3 || byte < 0 || byte > 1)
        return 0;
    return read_pixel_planes(static_cast<uint8_t>(0x80 >> (x % 8)),
                             static_cast<uint16_t>(ball_save_area + 2 * 3 + byte));
}

void show_green_turn()
{
    if (!game.green_view) {
        game.player_changed = 1;
        show_hole_map();
        draw_green_view();
    } else {
        draw_on_shown();
        draw_view_frame();
        if (game.player_changed) {
            wait_ticks(green_turn_pause_ticks);
            restore_under_ball(); // the previous player's ball goes
        }
    }
    if (game.player_changed) {
        const ScreenPoint b = to_green_screen(game.ball.x, game.ball.y);
        game.ball_screen_x = b.x;
        game.ball_screen_y = b.y;
        game.in_sand = read_pixel(b.x, b.y) == colour_sand ? 1 : 0;
        save_under_ball(b.x, b.y);
        draw_ball(b.x, b.y, 0);
    } else {
        // The putt has drawn this player's ball already.
        game.in_sand = colour_under_ball() == colour_sand ? 1 : 0;
    }
}

void show_view_turn()
{
    const int16_t shooter = game.last_shooter;
    const int map_shown =
        shooter >= 0 && shooter < max_players && game.players[shooter].strokes[game.current_hole] != 0;
    if (map_shown)
        show_hole_map();
    if (game.ball.x == previous_ball.x && game.ball.y == previous_ball.y) {
        // The ball has not moved since the last turn began: the view it was
        // played from is still on the hidden page. The new ball goes on it,
        // and the pans made there are made again so that aim matches it.
        draw_on_hidden();
        draw_view_frame();
        restore_under_ball();
        save_under_ball(game.ball_screen_x, game.ball_screen_y);
        draw_ball(game.ball_screen_x, game.ball_screen_y, 0);
        if (game.pan_steps != 0) {
            const int16_t n = game.pan_steps < 0 ? static_cast<int16_t>(-game.pan_steps) : game.pan_steps;
            const double direction = game.pan_steps < 0 ? -1.0 : 1.0;
            for (int16_t i = 0; i < n; ++i) {
                pan_view(direction);
                setup_camera();
            }
        }
        game.screen = map_shown ? screen_overhead : screen_hole_preview;
        wait_any_key();
    } else {
        game.pan_steps = 0;
        draw_hole_view();
        game.screen = map_shown ? screen_overhead : screen_hole_preview;
        wait_any_key();
    }
}

} // namespace

void start_hole_turns()
{
    previous_ball = HolePoint{sum16(hole.tee.x, 1), sum16(hole.tee.y, 1)};
}

void show_turn_view()
{
    if (game.distance_to_aim <= green_view_distance)
        show_green_turn();
    else
        show_view_turn();
    previous_ball = game.ball;
}

void close_turn()
{
    PlayerRecord& p = game.players[game.current_player];
    game.last_shooter = game.current_player;
    setup_camera();
    p.distance = trunc16(game.distance_to_aim);
    int16_t& strokes = p.strokes[game.current_hole];
    if (game.holed_out) {
        p.holed = 1;
        p.total = static_cast<int16_t>(p.total + strokes);
    } else if (strokes >= stroke_limit) {
        p.holed = 1;
        strokes = picked_up_score;
        p.total = static_cast<int16_t>(p.total + picked_up_score);
        play_pickup_tune();
    }
}
