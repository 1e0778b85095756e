#include "shot/roll.h"

#include <cmath>

#include "core/fixed16.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/ball.h"
#include "scene/camera.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/panel.h"
#include "scene/trees.h"
#include "scene/wind.h"
#include "shot/aim.h"
#include "shot/clubs.h"
#include "shot/flight.h"
#include "sound/tones.h"

namespace {

constexpr uint16_t message_place = 50 * row_bytes + 60;

// How many steps of the roll one step on a surface uses up: sand stops the
// ball quickly, fairway and green let it run, anything else is rough.
int roll_cost(int16_t surface)
{
    if (surface == colour_fairway || surface == colour_green)
        return 1;
    return surface == colour_sand ? 3 : 2;
}

// A rolling ball meets the trees it has reached, as in flight but at any
// height and without a random bounce: it comes back at half speed.
void meet_trees_rolling(LiftedPoint p)
{
    BallInPlay& b = ball_in_play;
    while (tree_cursor >= 0) {
        const TreeSlot& t = tree_slots[tree_cursor];
        if (p.ground_row > t.base_row)
            return;
        if (p.x >= t.x && p.x <= t.x_right) {
            if (game.sound_flags & sound_tree_tone)
                play_tone(120, 4);
            const double w = b.w;
            b.w = static_cast<float>(w > 0 ? w + 3.0 : w - 3.0);
            b.u = static_cast<float>(b.u * -0.5);
        }
        --tree_cursor;
    }
}

bool same_point(HolePoint a, HolePoint b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

int16_t surface_at_hole(HolePoint p)
{
    const ScreenPoint m = to_map(p.x, p.y);
    if (m.x <= 160 || m.x >= 480 || m.y <= 85 || m.y >= 260)
        return surface_off_map;
    const int col = m.x - 160;
    const auto at = static_cast<uint16_t>(map_image + (m.y - 85) * map_width_bytes + col / 8);
    return read_pixel_planes(static_cast<uint8_t>(0x80u >> (col % 8)), at);
}

int16_t surface_at(int16_t x, int16_t y)
{
    return surface_at_hole(frame_to_hole(x, y));
}

HolePoint green_to_hole(double sx, double sy)
{
    return HolePoint{sum16(hole.pin.x, trunc16((sx - green_pin_column) / 274 * 150)),
                     diff16(hole.pin.y, trunc16((sy - green_pin_row) / 150 * 150))};
}

int in_green_cup(int16_t x, int16_t y, bool wide)
{
    // Half widths of the cup's rows 188..194 about column 344.
    static const int half[7] = {1, 2, 3, 3, 3, 2, 1};
    const int r = y - 188;
    if (r < 0 || r > 6)
        return 0;
    const int e = wide ? 1 : 0;
    return x >= 344 - half[r] - e && x <= 344 + half[r] + e;
}

void roll_ball()
{
    BallInPlay& b = ball_in_play;
    const bool putter = b.club == club_putter;
    const int L = putter ? b.steps : 28 - 2 * b.club;
    const int capture_start = putter && b.steps > 40 ? b.steps - 40 : 0;
    b.w = static_cast<float>((static_cast<double>(b.w) + b.drift) * 0.7);
    b.u = static_cast<float>(b.u * 0.7);
    bool lipped = false;

    int i = 0;
    while (i < L && !game.holed_out && !in_water && !b.out_of_bounds) {
        b.x = static_cast<float>(static_cast<double>(b.x) + b.w);
        b.y = static_cast<float>(static_cast<double>(b.y) + b.u);
        const int16_t X = trunc16(b.x);
        const int16_t Y = trunc16(b.y);
        const auto size = static_cast<int16_t>(sum16(X, Y) >> 9);
        const LiftedPoint p = project_lifted(X, Y, 0);

        const bool over_cup = (p.ground_row == pin_screen.y || p.ground_row == pin_screen.y + 1) &&
                              p.x >= pin_screen.x - cup_half_width && p.x <= pin_screen.x + cup_half_width;
        if (over_cup) {
            if (i >= capture_start) {
                game.holed_out = 1;
                restore_under_ball();
            } else if (!lipped) {
                // Too fast to drop: it rims the cup and runs on, slower and
                // pushed aside.
                play_tone(120, 4);
                lipped = true;
                const double w = b.w;
                b.w = static_cast<float>(w > 0 ? w + 0.5 : w - 0.5);
                b.u = static_cast<float>(b.u / 4.0);
            }
            continue;
        }

        meet_trees_rolling(p);

        const int16_t s = surface_at(X, Y);
        if (s == surface_water) {
            in_water = 1;
        } else if (s == surface_off_map) {
            b.out_of_bounds = 1;
        } else if (s == 0) {
            // The last step does not count while the ball is still moving:
            // on this surface it rolls on until it meets another.
            if (i == L - 1 && (b.u > 0.1f || b.u < -0.1f))
                --i;
        } else {
            i += roll_cost(s) - 1;
        }
        step_ball_image(p, size);
        ++i;
    }

    if (game.holed_out) {
        game.ball = hole.pin;
        landing_point = hole.pin;
        return;
    }
    landing_point = frame_to_hole(b.x, b.y);
    if (b.out_of_bounds) {
        restore_under_ball();
        draw_text_xor(message_place, "out of bounds", 1);
        wait_ticks(120);
        clear_message_box();
        return;
    }
    if (in_water)
        return;
    game.ball = landing_point;
    if (same_point(game.ball, hole.pin)) {
        restore_under_ball();
        game.holed_out = 1;
    }
}

void putt_ball(double power, int16_t c)
{
    const HolePoint from = game.ball;
    const ScreenPoint B{game.ball_screen_x, game.ball_screen_y};
    const ScreenPoint A = aim_cursor;
    const int dx = A.x - B.x;
    const int dy = A.y - B.y;
    // No power, or the cursor on the ball (no direction to putt in): the
    // putter swings through and the ball stays.
    if (!(power > 0) || (dx == 0 && dy == 0)) {
        play_click();
        landing_point = from;
        return;
    }
    double p = power < 0.2 ? 0.2 : power;

    const double k = static_cast<float>(((10 - c) >> 2) + 1);
    const double n = static_cast<float>(std::trunc(p * 100));
    int capture_start = 0;
    int wide_start = 0;
    if (p > 0.3) {
        capture_start = trunc16(n * (p - 0.3));
        wide_start = trunc16((capture_start + n) / 2);
    }

    // Along the longer of the two offsets at full speed, the other in
    // proportion; equal offsets go down the screen's rows.
    const double speed = 10 * k * p;
    float vx;
    float vy;
    if (std::abs(dx) > std::abs(dy)) {
        const double m = static_cast<float>(static_cast<double>(dy) / dx);
        vx = static_cast<float>(dx > 0 ? speed : -speed);
        vy = static_cast<float>(vx * m);
    } else {
        const double m = static_cast<float>(static_cast<double>(dx) / dy);
        vy = static_cast<float>(dy > 0 ? speed : -speed);
        vx = static_cast<float>(vy * m);
    }

    float px = B.x;
    float py = B.y;
    float f = 1.0f;
    int16_t ix = B.x;
    int16_t iy = B.y;
    in_water = 0;
    const int steps = trunc16(n);
    for (int i = 1; i < steps && !game.holed_out && !in_water;) {
        ++i;
        f = static_cast<float>(f - 1 / n);
        px = static_cast<float>(px + f * static_cast<double>(vx) + 0.75 * slope_across);
        py = static_cast<float>(py + f * static_cast<double>(vy) + 0.75 * slope_along);
        ix = trunc16(px);
        iy = trunc16(py);
        const ClipWindow& win = clip_window;
        if (ix < win.left || ix >= win.right || iy < win.top || iy >= win.bottom) {
            // Off the view: not drawn, but it can still run into water.
            restore_under_ball();
            if (surface_at_hole(green_to_hole(px, py)) == surface_water)
                in_water = 1;
            continue;
        }
        wait_retrace();
        restore_under_ball();
        save_under_ball(ix, iy);
        if (read_pixel(ix, iy) == surface_water) {
            in_water = 1;
            draw_splash(ix, iy);
        } else {
            draw_ball(ix, iy, 0);
        }
        if (i >= capture_start && in_green_cup(ix, iy, i > wide_start))
            game.holed_out = 1;
    }

    landing_point = green_to_hole(px, py);
    if (!in_water) {
        if (same_point(landing_point, hole.pin)) {
            game.holed_out = 1;
        } else {
            game.ball_screen_x = ix;
            game.ball_screen_y = iy;
            game.ball = landing_point;
        }
    } else {
        save_under_ball(game.ball_screen_x, game.ball_screen_y);
        draw_ball(game.ball_screen_x, game.ball_screen_y, 0);
    }
    if (game.holed_out) {
        restore_under_ball();
        game.ball = hole.pin;
    }
}
