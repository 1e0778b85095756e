#include "shot/aim.h"

#include <cmath>

#include "core/fixed16.h"
#include "core/game_state.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/ball.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/hole_view.h"
#include "shot/clubs.h"

int16_t fine_aim;
ScreenPoint aim_cursor{cursor_start_x, cursor_start_y};

namespace {

constexpr uint16_t panning_place = 75 * 80 + 30;
constexpr uint8_t message_plane = 1;

uint16_t marker_offset; // page offset of the kept block's top left byte

int16_t marker_x()
{
    return static_cast<int16_t>(marker_column + 8 * fine_aim);
}

// The cursor stays inside the view window, so that the marker's kept block
// never reaches past the page.
void move_cursor(int dx, int dy)
{
    int x = aim_cursor.x + dx;
    int y = aim_cursor.y + dy;
    if (x < view_left)
        x = view_left;
    if (x > view_right - 1)
        x = view_right - 1;
    if (y < view_top)
        y = view_top;
    if (y > view_bottom - 1)
        y = view_bottom - 1;
    aim_cursor = ScreenPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    update_aim_marker();
}

void copy_marker_block(int to_page)
{
    const auto page = static_cast<uint16_t>(draw_page_offset() + marker_offset);
    latched_copy_mode();
    for (int r = 0; r < 5; ++r)
        for (int b = 0; b < 2; ++b) {
            const auto on_page = static_cast<uint16_t>(page + 80 * r + b);
            const auto kept = static_cast<uint16_t>(marker_save_area + 2 * r + b);
            video_read(to_page ? kept : on_page);
            video_write(to_page ? on_page : kept, 0);
        }
    normal_write_mode();
}

int16_t aim_sideways(int16_t step)
{
    if (game.green_view) {
        move_cursor(step, 0);
        return 1;
    }
    if (step < 0 ? fine_aim > -fine_aim_limit : fine_aim < fine_aim_limit) {
        fine_aim = static_cast<int16_t>(fine_aim + step);
        update_aim_marker();
        return 1;
    }
    // One step past the end of the marker's range turns the whole view.
    if (!pan_view(step))
        return 0;
    fine_aim = 0;
    game.pan_steps = static_cast<int16_t>(game.pan_steps + step);
    redraw_after_pan();
    return 1;
}

} // namespace

int16_t aim_left()
{
    return aim_sideways(-1);
}

int16_t aim_right()
{
    return aim_sideways(1);
}

void aim_up()
{
    move_cursor(0, -1);
}

void aim_down()
{
    move_cursor(0, 1);
}

void update_aim_marker()
{
    wait_retrace();
    restore_under_marker();
    if (game.green_view) {
        save_under_marker(aim_cursor.x, aim_cursor.y);
        draw_aim_marker(aim_cursor.x, aim_cursor.y);
        draw_ball(game.ball_screen_x, game.ball_screen_y, 0);
    } else {
        save_under_marker(marker_x(), marker_row);
        draw_aim_marker(marker_x(), marker_row);
    }
}

int16_t pan_view(double direction)
{
    const double d = game.distance_to_aim;
    if (!(d >= pan_min_distance))
        return 0;
    // The turn's sine is a / d = 0.192 (1 + 83.3 / d): wider close to the
    // aim, where one step of the marker covers less ground.
    const double a = (d + 1000.0 / 12) / 1000 * 192;
    const double b = std::sqrt(d * d - a * a);
    const double hc = view_camera.heading_cos;
    const double hs = view_camera.heading_sin;
    game.aim.x = sum16(game.ball.x, trunc16(a * direction * hc + b * hs));
    game.aim.y = sum16(game.ball.y, trunc16(b * hc - a * direction * hs));
    return 1;
}

void redraw_after_pan()
{
    draw_text_xor(panning_place, "panning in progress", message_plane);
    setup_camera();
    draw_hole_view();
    flip_pages();
    draw_on_shown();
    // The figure keeps the distance to the hole shown before the pan.
    redraw_distance();
    draw_club_name();
    save_under_marker(marker_column, marker_row);
    draw_aim_marker(marker_column, marker_row);
}

void save_under_marker(int16_t x, int16_t y)
{
    marker_offset = static_cast<uint16_t>((y - 2) * 80 + (x - 2) / 8);
    copy_marker_block(0);
}

void restore_under_marker()
{
    copy_marker_block(1);
}

void draw_aim_marker(int16_t x, int16_t y)
{
    const uint8_t colour = game.green_view ? 15 : 0;
    const auto x1 = static_cast<int16_t>(x + 1);
    draw_span_clipped(static_cast<int16_t>(y - 2), x, x1, colour);
    draw_span_clipped(static_cast<int16_t>(y - 1), x, x1, colour);
    draw_span_clipped(static_cast<int16_t>(y + 1), x, x1, colour);
    draw_span_clipped(static_cast<int16_t>(y + 2), x, x1, colour);
    // The 3-D view's cross is one pixel wider to the right.
    const int right = game.green_view ? x + 2 : x + 3;
    draw_span_clipped(y, static_cast<int16_t>(x - 2), static_cast<int16_t>(right), colour);
}
