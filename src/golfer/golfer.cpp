#include "golfer/golfer.h"

#include <cmath>
#include <cstring>

#include "core/fixed16.h"
#include "core/keys.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "golfer/strategy.h"
#include "platform/test_host.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/meter_arrow.h"
#include "scene/wind.h"
#include "shot/aim.h"
#include "shot/clubs.h"
#include "shot/flight.h"
#include "shot/meter.h"
#include "shot/roll.h"
#include "turn/hole_turn.h"
#include "turn/shot_loop.h"

namespace {

constexpr int key_log_max = 16384;
constexpr int64_t tick_units = 64;

GolferKey key_log[key_log_max];
int key_log_count;
uint16_t random_start;
int16_t hole_par = 4;

// The golfer's own dice for its tap errors: a 64-bit mix of the seed and the
// ball, never the game's random register.
struct Dice {
    uint64_t state;
};

uint64_t next_bits(Dice* d)
{
    uint64_t z = (d->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double next_uniform(Dice* d)
{
    return (static_cast<double>(next_bits(d) >> 11) + 0.5) / 9007199254740992.0;
}

// A tap error in whole ticks: normal with the given spread, rounded.
int tap_error(Dice* d, double sigma)
{
    if (sigma <= 0)
        return 0;
    const double u1 = next_uniform(d);
    const double u2 = next_uniform(d);
    const double z = std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    return static_cast<int>(std::lround(z * sigma));
}

void type_key(uint16_t key, int64_t wait_units = 0)
{
    if (key_log_count >= key_log_max)
        return;
    key_log[key_log_count++] = GolferKey{key, wait_units};
    test_host_push_key_wait(key, wait_units);
}

void type_keys(uint16_t key, int count)
{
    for (int i = 0; i < count; ++i)
        type_key(key);
}

// The club the turn will start with: the game's own choice, unless the view
// was panned before and the ball has not moved, when the last club stays.
int16_t club_at_turn_start()
{
    if (game.green_view)
        return game.in_sand ? club_sand : club_putter;
    if (game.pan_steps != 0)
        return club;
    const int16_t setting = game.players[0].setting;
    const int16_t d = club_choice_distance(game.distance_to_aim, wind_along, power_factor_for(setting));
    return club_for_distance(d, game.in_sand, 0, ball_on_tee());
}

// The fewer presses of Page Up or Page Down from one club to another.
void change_club(int16_t from, int16_t to)
{
    const bool tee = ball_on_tee() != 0;
    auto shorter = [&](int16_t c) -> int16_t { return c < club_putter ? c + 1 : (tee ? 0 : 1); };
    auto longer = [&](int16_t c) -> int16_t { return c > 1 ? c - 1 : (c == 1 && tee ? 0 : club_putter); };
    int down = 0;
    for (int16_t c = from; c != to && down <= club_count; c = shorter(c))
        ++down;
    int up = 0;
    for (int16_t c = from; c != to && up <= club_count; c = longer(c))
        ++up;
    if (down <= up)
        type_keys(key_pgdn, down);
    else
        type_keys(key_pgup, up);
}

void type_aim(const StrokePlan& plan)
{
    if (game.green_view) {
        const int dx = plan.cursor_x - cursor_start_x;
        const int dy = plan.cursor_y - cursor_start_y;
        type_keys(dx < 0 ? key_left : key_right, dx < 0 ? -dx : dx);
        type_keys(dy < 0 ? key_up : key_down, dy < 0 ? -dy : dy);
        return;
    }
    // A pan is the press one past the end of the marker's range.
    const int pans = plan.pans < 0 ? -plan.pans : plan.pans;
    type_keys(plan.pans < 0 ? key_left : key_right, pans * (fine_aim_limit + 1));
    const int fine = plan.fine_aim < 0 ? -plan.fine_aim : plan.fine_aim;
    type_keys(plan.fine_aim < 0 ? key_left : key_right, fine);
}

// The swing's three taps. The wait before the power tap lands it on the
// meter's tick power_ticks (the first two ticks of the swing cannot read a
// key typed after the swing began); the hook tap comes hook_ticks ticks
// after it.
void type_swing(int16_t power_ticks, int16_t hook_ticks)
{
    type_key(key_space);
    type_key(key_space, (power_ticks - 1) * tick_units + 2);
    type_key(key_space, hook_ticks * tick_units - tick_units / 2);
}

// The taps as the golfer's hand makes them: off by its spread, but never so
// late that the meter has ended the swing before the key comes (the key
// would start another).
void swing_with_errors(const StrokePlan& plan, double sigma, Dice* dice)
{
    const int16_t speed = meter_speed_for(game.players[0].setting);
    int power = plan.power_ticks + tap_error(dice, sigma);
    if (power < first_power_tick)
        power = first_power_tick;
    while (power * speed >= meter_top)
        --power;
    int hook = plan.hook_ticks + tap_error(dice, sigma);
    if (hook < first_hook_tick)
        hook = first_hook_tick;
    while (hook > first_hook_tick &&
           hook_tap_position(static_cast<int16_t>(power), static_cast<int16_t>(hook)) <= meter_bottom)
        --hook;
    type_swing(static_cast<int16_t>(power), static_cast<int16_t>(hook));
}

// The rows of the ball's image in the 3-D view, where its lie is read and
// the background under it kept: the ball always stands at the same place.
DrawnRows ball_rows()
{
    const LiftedPoint b = project_lifted(0, ball_depth, 0);
    return DrawnRows{static_cast<int16_t>(b.raised_row - 3), static_cast<int16_t>(b.raised_row + 1)};
}

// Within three yards: where a stroke turned back by a trunk may rest.
bool near_point(HolePoint a, HolePoint b)
{
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return dx * dx + dy * dy <= 36 * 36;
}

bool same_point(HolePoint a, HolePoint b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

double golfer_tap_sigma(int16_t kind)
{
    switch (kind) {
    case golfer_good: return 1.0;
    case golfer_casual: return 3.0;
    default: return 0.0;
    }
}

const char* golfer_kind_name(int16_t kind)
{
    switch (kind) {
    case golfer_perfect: return "perfect";
    case golfer_good: return "good";
    case golfer_casual: return "casual";
    default: return "?";
    }
}

int16_t golfer_kind_named(const char* name)
{
    for (int16_t k = golfer_perfect; k <= golfer_casual; ++k)
        if (std::strcmp(name, golfer_kind_name(k)) == 0)
            return k;
    return -1;
}

void golfer_start()
{
    reset_game_state();
    test_host_reset();
    video_init();
    build_glyph_table(&glyph_table);
    prepare_views();
    calibrate_speed();
}

void golfer_learn_hole(int16_t par)
{
    hole_par = par;
    draw_on_shown();
    draw_hole_preview();
    strategy_learn_hole();
}

void golfer_play_ball(const GolferSetup& golfer, uint32_t ball, BallPlayed* out)
{
    *out = BallPlayed{};
    Dice dice{golfer.seed * 0x2545F4914F6CDD1Dull + ball};
    const double sigma = golfer_tap_sigma(golfer.kind);
    key_log_count = 0;
    test_host_reset();

    // One player, on the first hole of a game, with the game's sounds.
    game.player_count = 1;
    game.current_player = 0;
    game.current_hole = 0;
    game.leader = 0;
    game.last_shooter = 0;
    game.game_over = 0;
    game.pan_steps = 0;
    game.sound_flags = sound_tree_tone | sound_strike_tone | sound_sunk_tune;
    PlayerRecord& p = game.players[0];
    p.setting = golfer.setting;
    p.ball_colour = 15;
    p.total = 0;
    p.holed = 0;
    for (int16_t& s : p.strokes)
        s = 0;
    game.ball = hole.tee;
    game.aim = hole.pin;
    game.green_view = 0;
    drawn_rows = every_row;
    random_start = static_cast<uint16_t>(next_bits(&dice) % 0x7FFF + 1);
    game.random_state = random_start;

    choose_wind();
    start_hole_turns();
    setup_camera();
    p.distance = trunc16(game.distance_to_aim);
    p.ball_pos = game.ball;

    constexpr int failed_max = 8;
    StrokePlan failed[failed_max];
    int failed_count = 0;
    HolePoint failed_from = game.ball;
    while (!p.holed && !game.game_over && key_log_count < key_log_max - 2000) {
        // The turn order of a game of one.
        if (game.new_hole) {
            game.new_hole = 0;
        } else {
            p.ball_pos = game.ball;
            game.player_changed = 0;
        }
        setup_camera();
        // A 3-D view, and the green view when it first comes up, waits for a
        // key once it is drawn.
        const bool view_3d = game.distance_to_aim > green_view_distance;
        if (view_3d || !game.green_view)
            type_key(key_enter);
        // Of a 3-D view's picture the turn reads only the pixels under the
        // ball (the lie, and the background kept under its image), so only
        // those rows are coloured; a putt reads the green view anywhere.
        drawn_rows = view_3d ? ball_rows() : every_row;
        show_turn_view();

        const HolePoint from = game.ball;
        const int16_t green = game.green_view;
        // A stroke that went into water or off the map is played again from
        // the same place, and one turned back by a trunk may rest next to
        // it: the golfer does not repeat what failed there.
        if (!near_point(from, failed_from))
            failed_count = 0;
        const StrokePlan plan = strategy_plan(sigma, golfer.straight, failed, failed_count);
        if (!green)
            change_club(club_at_turn_start(), plan.club);
        type_aim(plan);
        swing_with_errors(plan, sigma, &dice);
        play_turn();

        const int16_t missed = swing_meter.missed;
        GolferStroke& s = out->stroke[out->stroke_count < golfer_stroke_max ? out->stroke_count : 0];
        s.from = from;
        s.landing = landing_point;
        s.club = club;
        s.missed = missed;
        s.in_water = !missed && in_water ? 1 : 0;
        s.out_of_bounds = !missed && !green && ball_in_play.out_of_bounds ? 1 : 0;
        s.green_view = green;
        if (out->stroke_count < golfer_stroke_max)
            ++out->stroke_count;
        const bool stayed = !green && !game.holed_out && near_point(game.ball, from);
        if ((s.in_water || s.out_of_bounds || stayed) && failed_count < failed_max) {
            failed_from = from;
            failed[failed_count++] = plan;
        }
        out->water = static_cast<int16_t>(out->water + s.in_water);
        out->out_of_bounds = static_cast<int16_t>(out->out_of_bounds + s.out_of_bounds);

        const int16_t played = p.strokes[0];
        if (played == 1 && hole_par >= 4 && !game.holed_out && !same_point(game.ball, from))
            out->fairway_hit = surface_at_hole(game.ball) == colour_fairway ? 1 : 0;
        if (played <= hole_par - 2 &&
            (game.holed_out || surface_at_hole(game.ball) == colour_green))
            out->green_in_reg = 1;
        close_turn();
    }
    drawn_rows = every_row;
    out->strokes = p.strokes[0];
    out->holed = p.holed && game.holed_out ? 1 : 0;
    if (!p.holed)
        out->strokes = picked_up_score;
}

const GolferKey* golfer_keys(int* count)
{
    *count = key_log_count;
    return key_log;
}

uint16_t golfer_ball_random_start()
{
    return random_start;
}
