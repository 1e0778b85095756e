#include "shot/flight.h"

#include <cmath>

#include "core/fixed16.h"
#include "core/random.h"
#include "display/draw.h"
#include "display/video.h"
#include "scene/ball.h"
#include "scene/trees.h"
#include "scene/wind.h"
#include "shot/aim.h"
#include "shot/clubs.h"
#include "shot/roll.h"
#include "sound/tones.h"

BallInPlay ball_in_play;
int16_t in_water;
int16_t tree_cursor;

const float tree_bounce[8] = {0.2f, 0.3f, 0.4f, -0.1f, -0.2f, -0.3f, 0.1f, 0.1f};

namespace {

// The colours trees are drawn in where they can hide a ball.
bool tree_colour(uint8_t c)
{
    return c == 7 || c == 8;
}

// A flight step meets the trees it has reached: every slot from the cursor
// out whose base row the ball's shadow has come up to is tested once.
void meet_trees(LiftedPoint p, int16_t height)
{
    while (tree_cursor >= 0) {
        const TreeSlot& t = tree_slots[tree_cursor];
        if (p.ground_row > t.base_row)
            return;
        if (p.x >= t.x && p.x <= t.x_right && height < 200) {
            if (game.sound_flags & sound_tree_tone)
                play_tone(120, 4);
            random_step();
            const int r = game.random_state & 7;
            ball_in_play.u = static_cast<float>(static_cast<double>(ball_in_play.u) * tree_bounce[r]);
            const double w = ball_in_play.w;
            ball_in_play.w = static_cast<float>(w > 0 ? w + 1.5 : w - 1.5);
        }
        --tree_cursor;
    }
}

// The shot ends where it started: a miss still counts as a stroke.
void miss()
{
    play_click();
    landing_point = game.ball;
}

} // namespace

HolePoint frame_to_hole(double x, double y)
{
    const double c = view_camera.heading_cos;
    const double s = view_camera.heading_sin;
    return HolePoint{trunc16(view_camera.origin_x + x * c + y * s),
                     trunc16(view_camera.origin_y - x * s + y * c)};
}

void step_ball_image(LiftedPoint p, int16_t size)
{
    wait_retrace();
    restore_under_ball();
    if (p.x <= 0 || p.x >= screen_width || p.raised_row <= 0 || p.raised_row >= screen_height)
        return;
    // Behind a tree when both the ball and its shadow fall on tree colours; a
    // shadow below the page cannot be read and hides nothing.
    const bool shadow_on_page = p.ground_row >= 0 && p.ground_row < screen_height;
    if (tree_colour(read_pixel(p.x, p.raised_row)) && shadow_on_page &&
        tree_colour(read_pixel(p.x, p.ground_row)))
        return;
    // A ball whose background block would leave the page is not drawn.
    if (!save_under_ball(p.x, p.raised_row))
        return;
    if (in_water)
        draw_splash(p.x, p.raised_row);
    else
        draw_ball(p.x, p.raised_row, size);
}

void fly_ball(double power, double hook, int16_t c)
{
    BallInPlay& b = ball_in_play;
    tree_cursor = to16(tree_slot_count - 1);
    in_water = 0;
    b.out_of_bounds = 0;
    b.club = c;

    const double abs_hook = std::fabs(hook);
    if (game.sound_flags & sound_strike_tone)
        play_tone(trunc16(320 - std::trunc(200 * abs_hook)), 4);
    if (hook > 0.95 || hook < -0.95) {
        miss();
        return;
    }

    const double R = speed_factor;
    const double P = power;
    const double f_hook = static_cast<float>(1 - 0.5 * abs_hook);
    const double apex = static_cast<float>((1 - c / 50.0) * f_hook * P * 500);
    const double V = std::sqrt(80 * apex);
    const double T = static_cast<float>(R * V * 2 / 40);
    // No flight time (a power of 0, from a power tap at the zero line) gives
    // no direction and would divide 0 by 0 below: it is a miss.
    if (!(T > 0)) {
        miss();
        return;
    }
    const int16_t N = trunc16(T);
    b.steps = N;

    const double a = fine_aim * 8 / 1000.0;
    const double D = game.distance_to_aim;
    b.drift = static_cast<float>(D > 3400 ? a * 4400 * P / T : a * (D + 1000) * P / T);

    const double f_loft = static_cast<float>(1 - c / 15.0);
    b.x = 0.0f;
    b.y = 120.0f;

    if (c == club_putter) {
        // The putter rolls from the start, with no wind.
        b.u = static_cast<float>(f_loft * f_hook * P * 335 / R);
        b.w = static_cast<float>(b.u * hook * 0.66);
        roll_ball();
        return;
    }

    const double strength = wind.strength;
    b.u = static_cast<float>((wind_along * strength * 0.2 + 1) * f_loft * f_hook * P * 335 / R);
    const double curve = static_cast<float>((strength * wind_across + 3 * hook) * b.u * 0.44 / T);
    b.w = 0.0f;
    const double g = static_cast<float>(20 / (R * R));
    const double vz = static_cast<float>(V / R);

    for (int i = 1; i < N; ++i) {
        b.y = static_cast<float>(static_cast<double>(b.y) + b.u);
        b.w = static_cast<float>(b.w + curve);
        b.x = static_cast<float>(static_cast<double>(b.x) + b.w + b.drift);
        const int16_t X = trunc16(b.x);
        const int16_t Y = trunc16(b.y);
        const int16_t Z = trunc16((vz - g * i) * i);
        const auto size = static_cast<int16_t>(sum16(sum16(X, Y), Z) >> 9);
        const LiftedPoint p = project_lifted(X, Y, Z);
        meet_trees(p, Z);
        step_ball_image(p, size);
    }
    roll_ball();
}
