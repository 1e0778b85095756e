#include "golfer/strategy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/fixed16.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/video.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/wind.h"
#include "shot/aim.h"
#include "shot/clubs.h"
#include "shot/meter.h"
#include "shot/roll.h"
#include "turn/hole_turn.h"
#include "turn/shot_loop.h"

namespace {

constexpr int map_cols = 320;
constexpr int map_rows_n = 175;
constexpr float unreachable = 1e9f;
constexpr double tree_half_width = 12.5; // a trunk is about 24 units wide
constexpr double low_enough = 200;       // a ball below this meets a tree
constexpr double units_per_stroke = 3000;
constexpr double band_units = 450;
constexpr double tree_back_units = 96; // how far a ball turned back by a trunk may come
constexpr double short_putt_pixels = 40; // on the green view
constexpr double prune_margin = 0.3;      // strokes: a target this far behind is passed over
constexpr int cell_step = 3; // every third map cell is a candidate target

uint8_t surface_cell[map_rows_n][map_cols];
uint8_t map_surface[map_rows_n][map_cols]; // the map's own colours, as the roll reads them
int16_t putt_club = club_putter; // the club the game gives a turn on the green view
float distance_cell[map_rows_n][map_cols];

// The golfer's own picture of a stroke's end.
enum Outcome { rests, in_water_outcome, off_map_outcome, tree_outcome, missed_outcome, holed_outcome };
struct Predicted {
    Outcome outcome;
    double x, y; // hole point
};

// The frame of a view: behind the ball, looking along heading.
struct Frame {
    double ox, oy;
    double hs, hc;
    double distance; // to the aim point, for the fine aim
    double along, across;
};

struct TreeInFrame {
    double lateral, depth;
};
TreeInFrame frame_trees[max_trees];

// Every third cell of the map that a ball may be played to, with its hole
// point and worth: the candidate targets, measured once a hole.
struct TargetCell {
    float x, y;
    float worth;
    float margin; // units of fairway or green round it
};
// A point this far inside the fairway leaves room for a stroke's spread.
constexpr double safe_margin = 100;
float margin_cell[map_rows_n][map_cols];
constexpr int target_cell_max = (map_rows_n / cell_step + 1) * (map_cols / cell_step + 1);
TargetCell target_cells[target_cell_max];
int target_cell_count;
int frame_tree_count;

// Whole units of a hole point; the holes keep well inside 16 bits.
int16_t whole(double v)
{
    return v > -32768 && v < 32768 ? static_cast<int16_t>(static_cast<int>(v)) : trunc16(v);
}

bool cell_of(double x, double y, int* col, int* row)
{
    const ScreenPoint m = to_map(whole(x), whole(y));
    if (m.x <= 160 || m.x >= 480 || m.y <= 85 || m.y >= 260)
        return false;
    *col = m.x - 160;
    *row = m.y - 85;
    return true;
}

// Cells among trees: a ball played there or through them meets trunks.
constexpr uint8_t wooded = 0x80;

double traverse_weight(uint8_t s)
{
    if (s & wooded)
        return 3.0;
    if (s == colour_fairway || s == colour_green)
        return 1.0;
    return s == colour_sand ? 1.4 : 1.25;
}

// The surface under a hole point as the game's roll reads it from the map,
// read from the copy taken when the hole was learnt.
int16_t surface_of(double x, double y)
{
    int col;
    int row;
    if (!cell_of(x, y, &col, &row))
        return surface_off_map;
    return map_surface[row][col];
}

bool blocked(uint8_t s)
{
    return s == surface_water;
}

Frame frame_towards(HolePoint ball, double ax, double ay)
{
    Frame f{};
    const double dx = ax - ball.x;
    const double dy = ay - ball.y;
    f.distance = std::sqrt(dx * dx + dy * dy);
    f.hs = f.distance > 0 ? dx / f.distance : 0;
    f.hc = f.distance > 0 ? dy / f.distance : 1;
    f.ox = ball.x - ball_depth * f.hs;
    f.oy = ball.y - ball_depth * f.hc;
    f.across = wind.x * f.hc - wind.y * f.hs;
    f.along = wind.y * f.hc + wind.x * f.hs;
    return f;
}

void to_hole(const Frame& f, double x, double y, double* hx, double* hy)
{
    *hx = f.ox + x * f.hc + y * f.hs;
    *hy = f.oy - x * f.hs + y * f.hc;
}

void trees_into(const Frame& f)
{
    frame_tree_count = 0;
    for (int i = 0; i < hole.tree_count && i < max_trees; ++i) {
        const double ex = hole.trees[i].x - f.ox;
        const double ey = hole.trees[i].y - f.oy;
        const double depth = ex * f.hs + ey * f.hc;
        if (depth < tree_cull_depth)
            continue;
        frame_trees[frame_tree_count++] = TreeInFrame{ex * f.hc - ey * f.hs, depth};
    }
    // By depth, so that a step of the roll looks only at the trees it reaches.
    std::sort(frame_trees, frame_trees + frame_tree_count,
              [](const TreeInFrame& a, const TreeInFrame& b) { return a.depth < b.depth; });
}

struct Swing {
    int16_t club;
    int16_t power_position;
    int16_t hook_position;
    int16_t fine_aim;
};

double power_of(int16_t position)
{
    const double fraction = tapped_power_fraction(position);
    return fraction * fraction * power_factor_for(game.players[0].setting);
}

double hook_window_now()
{
    return hook_window_for(game.players[0].setting) - lie_penalty;
}

// The golfer's model of a full stroke of the 3-D view: the flight worked out
// whole, the roll step by step over the surface map; trees met low in the
// air or on the ground stop the prediction there.
Predicted predict(HolePoint ball, const Frame& f, const Swing& s, bool with_trees)
{
    Predicted out{missed_outcome, double(ball.x), double(ball.y)};
    const double h = s.hook_position / hook_window_now();
    if (h > 0.95 || h < -0.95)
        return out;
    const double R = speed_factor;
    const double P = power_of(s.power_position);
    const double f_hook = 1 - 0.5 * std::fabs(h);
    const int c = s.club;
    const double apex = (1 - c / 50.0) * f_hook * P * 500;
    const double V = std::sqrt(80 * apex);
    const double T = R * V * 2 / 40;
    if (!(T > 0))
        return out;
    const int N = static_cast<int>(T);
    const double a = s.fine_aim * 8 / 1000.0;
    const double drift = f.distance > 3400 ? a * 4400 * P / T : a * (f.distance + 1000) * P / T;
    const double f_loft = 1 - c / 15.0;
    double x = 0;
    double y = ball_depth;
    double u;
    double w;
    int L;
    if (c == club_putter) {
        u = f_loft * f_hook * P * 335 / R;
        w = u * h * 0.66;
        L = N;
    } else {
        u = (f.along * wind.strength * 0.2 + 1) * f_loft * f_hook * P * 335 / R;
        const double curve = (wind.strength * f.across + 3 * h) * u * 0.44 / T;
        const int n = N - 1 > 0 ? N - 1 : 0;
        if (with_trees && u > 0) {
            const double g = 20 / (R * R);
            const double vz = V / R;
            double nearest = 1e30;
            for (int t = 0; t < frame_tree_count; ++t) {
                const TreeInFrame& tr = frame_trees[t];
                const double i = std::ceil((tr.depth - ball_depth) / u);
                if (i < 1 || i > n || i >= nearest)
                    continue;
                const double z = (vz - g * i) * i;
                const double lateral = curve * i * (i + 1) / 2 + drift * i;
                if (z < low_enough && std::fabs(lateral - tr.lateral) <= tree_half_width) {
                    nearest = i;
                    to_hole(f, tr.lateral, tr.depth, &out.x, &out.y);
                }
            }
            if (nearest < 1e30) {
                out.outcome = tree_outcome;
                return out;
            }
        }
        y += u * n;
        w = curve * n;
        x = curve * n * (n + 1) / 2.0 + drift * n;
        L = 28 - 2 * c;
    }
    w = (w + drift) * 0.7;
    u = u * 0.7;
    int guard = 0;
    for (int i = 0; i < L && guard < 400; ++guard) {
        const double py = y;
        x += w;
        y += u;
        if (with_trees) {
            // The trees whose depth the step passes: (py, y] going on, [y, py) coming back.
            const double lo = u > 0 ? py : y;
            const double hi = u > 0 ? y : py;
            const auto by_depth = [](const TreeInFrame& t, double d) { return t.depth < d; };
            const TreeInFrame* first = std::lower_bound(frame_trees, frame_trees + frame_tree_count, lo, by_depth);
            for (const TreeInFrame* tr = first; tr < frame_trees + frame_tree_count && tr->depth <= hi; ++tr) {
                const bool reached = u > 0 ? tr->depth > py && tr->depth <= y : tr->depth < py && tr->depth >= y;
                if (reached && std::fabs(x - tr->lateral) <= tree_half_width) {
                    out.outcome = tree_outcome;
                    to_hole(f, x, y, &out.x, &out.y);
                    return out;
                }
            }
        }
        double hx;
        double hy;
        to_hole(f, x, y, &hx, &hy);
        const int16_t surface = surface_of(hx, hy);
        if (surface == surface_water) {
            out.outcome = in_water_outcome;
            out.x = hx;
            out.y = hy;
            return out;
        }
        if (surface == surface_off_map) {
            out.outcome = off_map_outcome;
            out.x = hx;
            out.y = hy;
            return out;
        }
        if (surface == 0) {
            if (i == L - 1 && (u > 0.1 || u < -0.1))
                --i;
        } else if (surface == colour_sand) {
            i += 2;
        } else if (surface != colour_fairway && surface != colour_green) {
            i += 1;
        }
        ++i;
    }
    out.outcome = rests;
    to_hole(f, x, y, &out.x, &out.y);
    return out;
}

// Strokes still needed from a distance (units, as played round water and
// trees) beyond the green view, measured from the good golfer's own rounds:
// a pitch of fifty yards takes nearly as many as an approach of a hundred and
// fifty, so getting close is worth less than the yards suggest.
struct WorthStep {
    double units;
    double strokes;
};
constexpr WorthStep worth_steps[] = {
    {150, 2.05}, {360, 2.25}, {720, 2.5}, {1200, 2.6}, {1800, 2.75}, {2400, 3.0},
    {3000, 3.3}, {3600, 3.6}, {4800, 4.0}, {6000, 4.5}, {7200, 5.0},
};

double strokes_from(double g)
{
    constexpr int n = sizeof worth_steps / sizeof worth_steps[0];
    for (int i = 1; i < n; ++i) {
        if (g <= worth_steps[i].units) {
            const WorthStep& a = worth_steps[i - 1];
            const WorthStep& b = worth_steps[i];
            return a.strokes + (g - a.units) / (b.units - a.units) * (b.strokes - a.strokes);
        }
    }
    return worth_steps[n - 1].strokes + (g - worth_steps[n - 1].units) / units_per_stroke;
}

double worth_xy(double x, double y)
{
    int col;
    int row;
    if (!cell_of(x, y, &col, &row))
        return 9;
    const double g = distance_cell[row][col];
    if (g >= unreachable)
        return 9;
    if (g <= green_view_distance)
        return 1.0 + g / green_view_distance * 0.8;
    double v = strokes_from(g);
    const uint8_t s = surface_cell[row][col];
    if (s & wooded)
        v += 0.5;
    else if (s == colour_sand)
        v += 0.25;
    else if (s != colour_fairway && s != colour_green)
        v += 0.15;
    return v;
}

// Strokes still needed after an outcome, the stroke itself counted.
double cost_of(const Predicted& p, HolePoint ball)
{
    switch (p.outcome) {
    case rests: return 1 + worth_xy(p.x, p.y);
    case holed_outcome: return 1;
    case tree_outcome: {
        // A trunk met in the air sends the ball on slowly five times in
        // eight and back towards the player three times in eight; back
        // may be into water just crossed.
        const double dx = ball.x - p.x;
        const double dy = ball.y - p.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double k = d > tree_back_units ? tree_back_units / d : 1.0;
        const double bx = p.x + dx * k;
        const double by = p.y + dy * k;
        const double back = surface_of(bx, by) == surface_water
                                ? 1 + worth_xy(ball.x, ball.y)
                                : 1 + worth_xy(bx, by);
        return 0.2 + 0.625 * (1 + worth_xy(p.x, p.y)) + 0.375 * back;
    }
    default: return 1 + worth_xy(ball.x, ball.y); // played again from where it lay
    }
}

int16_t meter_speed_now()
{
    return meter_speed_for(game.players[0].setting);
}

int16_t last_power_tick()
{
    return static_cast<int16_t>(meter_full_power / meter_speed_now());
}

int16_t clamp16(int v, int lo, int hi)
{
    return static_cast<int16_t>(v < lo ? lo : v > hi ? hi : v);
}

// The tap errors a golfer of a spread allows for: a centre and a tap either
// side, in whole ticks, with their weights.
struct Spread {
    int count;
    int power[5];
    int hook[5];
    double weight[5];
};

Spread spread_for(double sigma)
{
    if (sigma <= 0)
        return Spread{1, {0}, {0}, {1.0}};
    const int r = sigma < 1.5 ? 1 : static_cast<int>(std::lround(sigma));
    return Spread{5, {0, -r, r, 0, 0}, {0, 0, 0, -r, r}, {0.4, 0.15, 0.15, 0.15, 0.15}};
}

// The aim after n whole pans from the aim point (ax, ay), as the game turns
// it: each pan swings the aim about the ball, whole units kept.
void panned_aim(HolePoint ball, int n, double* ax, double* ay)
{
    HolePoint aim{trunc16(*ax), trunc16(*ay)};
    const double direction = n < 0 ? -1.0 : 1.0;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) {
        const double dx = aim.x - ball.x;
        const double dy = aim.y - ball.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (!(d >= pan_min_distance))
            break;
        const double hs = static_cast<float>(dx / d);
        const double hc = static_cast<float>(dy / d);
        const double a = (d + 1000.0 / 12) / 1000 * 192;
        const double b = std::sqrt(d * d - a * a);
        aim.x = sum16(ball.x, trunc16(a * direction * hc + b * hs));
        aim.y = sum16(ball.y, trunc16(b * hc - a * direction * hs));
    }
    *ax = aim.x;
    *ay = aim.y;
}

double pan_angle(double d)
{
    const double s = 0.192 * (1 + 83.333 / d);
    return s >= 1 ? 1.5 : std::asin(s);
}

struct Candidate {
    StrokePlan plan;
    bool valid;
};

// Lateral and forward place of a hole point in a frame.
void in_frame(const Frame& f, double x, double y, double* lateral, double* depth)
{
    const double ex = x - f.ox;
    const double ey = y - f.oy;
    *lateral = ex * f.hc - ey * f.hs;
    *depth = ex * f.hs + ey * f.hc;
}

// The keys for one target with one club: pans, fine aim and the power tap;
// then the expected strokes over the golfer's spread.
Candidate plan_for(HolePoint ball, double tx, double ty, int16_t c, const Spread& spread)
{
    Candidate out{};
    double ax = game.aim.x;
    double ay = game.aim.y;
    const Frame start = frame_towards(ball, ax, ay);
    double tl;
    double td;
    in_frame(start, tx, ty, &tl, &td);
    const double angle = std::atan2(tl, td - ball_depth);
    const double step = pan_angle(start.distance);
    int pans = static_cast<int>(std::lround(angle / step));
    if (pans > 12)
        pans = 12;
    if (pans < -12)
        pans = -12;
    if (start.distance < pan_min_distance)
        pans = 0;
    panned_aim(ball, pans, &ax, &ay);
    const Frame f = frame_towards(ball, ax, ay);
    in_frame(f, tx, ty, &tl, &td);

    // Power: the tap whose stroke ends nearest the target's depth.
    const int16_t last = last_power_tick();
    int16_t lo = first_power_tick;
    int16_t hi = last;
    Swing s{c, 0, 0, 0};
    auto depth_at = [&](int16_t ticks, int16_t fine) {
        s.power_position = power_tap_position(ticks);
        s.hook_position = hook_tap_position(ticks, best_hook_ticks(ticks));
        s.fine_aim = fine;
        const Predicted p = predict(ball, f, s, false);
        double l;
        double d;
        in_frame(f, p.x, p.y, &l, &d);
        return d;
    };
    while (lo < hi) {
        const auto mid = static_cast<int16_t>((lo + hi) / 2);
        if (depth_at(mid, 0) < td)
            lo = static_cast<int16_t>(mid + 1);
        else
            hi = mid;
    }
    int16_t ticks = lo;
    if (ticks > first_power_tick) {
        const double above = depth_at(ticks, 0) - td;
        const double below = td - depth_at(static_cast<int16_t>(ticks - 1), 0);
        if (below < above)
            --ticks;
    }

    // Fine aim: the sideways place is linear in the steps.
    auto lateral_at = [&](int16_t fine) {
        s.power_position = power_tap_position(ticks);
        s.hook_position = hook_tap_position(ticks, best_hook_ticks(ticks));
        s.fine_aim = fine;
        const Predicted p = predict(ball, f, s, false);
        double l;
        double d;
        in_frame(f, p.x, p.y, &l, &d);
        return l;
    };
    const double l0 = lateral_at(0);
    const double l1 = lateral_at(fine_aim_limit);
    int16_t fine = 0;
    if (std::fabs(l1 - l0) > 1e-6)
        fine = clamp16(static_cast<int>(std::lround((tl - l0) / (l1 - l0) * fine_aim_limit)), -fine_aim_limit,
                       fine_aim_limit);

    const int16_t hook_ticks = best_hook_ticks(ticks);
    trees_into(f);
    double expected = 0;
    for (int k = 0; k < spread.count; ++k) {
        const int16_t pt = clamp16(ticks + spread.power[k], first_power_tick, 1000);
        const int16_t ht = clamp16(hook_ticks + spread.hook[k], first_hook_tick, 1000);
        Swing e{c, power_tap_position(pt), hook_tap_position(pt, ht), fine};
        if (e.power_position >= meter_top)
            e.hook_position = 1000; // an overswing misses
        expected += spread.weight[k] * cost_of(predict(ball, f, e, true), ball);
    }
    out.valid = true;
    out.plan = StrokePlan{c, static_cast<int16_t>(pans), fine, 0, 0, ticks, hook_ticks, expected,
                          HolePoint{trunc16(tx), trunc16(ty)}};
    return out;
}

// How far a club goes at its fullest tap, straight and on the fairway.
double full_reach(int16_t c)
{
    const int16_t last = last_power_tick();
    const double P = power_of(power_tap_position(last));
    const double R = speed_factor;
    const double apex = (1 - c / 50.0) * P * 500;
    const double T = R * std::sqrt(80 * apex) / 20;
    const double u = (1 - c / 15.0) * P * 335 / R;
    if (c == club_putter)
        return 0.7 * u * std::floor(T);
    return u * (std::floor(T) - 1) + 0.7 * u * (28 - 2 * c);
}

StrokePlan plan_view_stroke(double sigma, bool straight, const StrokePlan* failed, int failed_count)
{
    const HolePoint ball = game.ball;
    const Spread spread = spread_for(sigma);
    const int16_t first_club = ball_on_tee() ? 0 : 1;
    double reach[club_count];
    double longest = 0;
    for (int16_t c = first_club; c < club_count; ++c) {
        reach[c] = full_reach(c);
        if (reach[c] > longest)
            longest = reach[c];
    }

    // Targets: the pin, and the best point of each band of distance.
    constexpr int band_max = 24;
    double best_worth[band_max];
    double best_x[band_max];
    double best_y[band_max];
    double safe_worth[band_max];
    double safe_x[band_max];
    double safe_y[band_max];
    for (int b = 0; b < band_max; ++b)
        best_worth[b] = safe_worth[b] = 1e30;
    const double here = worth_xy(ball.x, ball.y);
    const double reach_limit = longest * 1.05;
    for (int i = 0; i < target_cell_count; ++i) {
        const TargetCell& t = target_cells[i];
        if (t.worth >= here)
            continue;
        const double dx = t.x - ball.x;
        const double dy = t.y - ball.y;
        const double d2 = dx * dx + dy * dy;
        if (d2 > reach_limit * reach_limit || d2 < 40 * 40)
            continue;
        const int b = static_cast<int>(std::sqrt(d2) / band_units);
        if (b < band_max && t.worth < best_worth[b]) {
            best_worth[b] = t.worth;
            best_x[b] = t.x;
            best_y[b] = t.y;
        }
        if (b < band_max && t.margin >= safe_margin && t.worth < safe_worth[b]) {
            safe_worth[b] = t.worth;
            safe_x[b] = t.x;
            safe_y[b] = t.y;
        }
    }

    Candidate best{};
    auto consider = [&](double tx, double ty) {
        const double d = std::hypot(tx - ball.x, ty - ball.y);
        // The two clubs that reach it with the least to spare, and a third
        // when the longer of the two needs its fullest tap (against the wind
        // it may not reach); the longest when none does.
        int16_t chosen[3] = {-1, -1, -1};
        for (int16_t c = club_count - 1; c >= first_club; --c) {
            if (reach[c] >= d * 0.97) {
                if (chosen[0] < 0)
                    chosen[0] = c;
                else if (chosen[1] < 0)
                    chosen[1] = c;
                else if (chosen[2] < 0)
                    chosen[2] = c;
            }
        }
        if (chosen[0] < 0)
            chosen[0] = first_club;
        bool at_limit = true; // the shorter clubs tried needed their fullest tap
        for (int i = 0; i < 3; ++i) {
            const int16_t c = chosen[i];
            if (c < 0 || (i == 2 && !at_limit))
                continue;
            if (c == club_putter && d > 600)
                continue;
            const Candidate k = plan_for(ball, tx, ty, c, spread);
            bool failed_before = false;
            for (int f = 0; f < failed_count; ++f)
                failed_before = failed_before || (failed[f].club == c && failed[f].pans == k.plan.pans &&
                                                  failed[f].fine_aim == k.plan.fine_aim &&
                                                  failed[f].power_ticks == k.plan.power_ticks);
            if (i == 1)
                at_limit = k.valid && k.plan.power_ticks >= last_power_tick();
            if (failed_before)
                continue;
            if (k.valid && (!best.valid || k.plan.expected < best.plan.expected - 1e-9))
                best = k;
        }
    };
    consider(hole.pin.x, hole.pin.y);
    // The other targets from the most promising on; one whose own worth is
    // already well behind the best plan found is not worked out.
    struct Target {
        double worth, x, y;
    };
    Target targets[2 * band_max];
    int target_count = 0;
    for (int b = 0; b < band_max && !straight; ++b) {
        if (best_worth[b] < 1e30)
            targets[target_count++] = Target{best_worth[b], best_x[b], best_y[b]};
        if (safe_worth[b] < 1e30 && (safe_x[b] != best_x[b] || safe_y[b] != best_y[b]))
            targets[target_count++] = Target{safe_worth[b], safe_x[b], safe_y[b]};
    }
    std::sort(targets, targets + target_count, [](const Target& a, const Target& b) { return a.worth < b.worth; });
    for (int i = 0; i < target_count; ++i) {
        if (best.valid && 1 + targets[i].worth > best.plan.expected + prune_margin)
            break;
        consider(targets[i].x, targets[i].y);
    }
    return best.plan;
}

// The golfer's model of a putt, step by step on the green view as the game
// moves the ball; water read from the page.
Predicted predict_putt(ScreenPoint cursor, int16_t power_ticks, int16_t hook_ticks)
{
    Predicted out{missed_outcome, double(game.ball.x), double(game.ball.y)};
    const int16_t pp = power_tap_position(power_ticks);
    const int16_t hp = hook_tap_position(power_ticks, hook_ticks);
    if (pp >= meter_top || hp <= meter_bottom - meter_speed_now())
        return out;
    const double fraction = tapped_power_fraction(pp);
    const double hook = static_cast<float>(hp / hook_window_now());
    const double power = fraction * fraction * (1.0 - std::fabs(hook) / 2.5);
    const int dx = cursor.x - game.ball_screen_x;
    const int dy = cursor.y - game.ball_screen_y;
    if (!(power > 0) || (dx == 0 && dy == 0))
        return out;
    const double p = power < 0.2 ? 0.2 : power;
    const double k = static_cast<float>(((10 - putt_club) >> 2) + 1);
    const double n = static_cast<float>(std::trunc(p * 100));
    int capture_start = 0;
    int wide_start = 0;
    if (p > 0.3) {
        capture_start = trunc16(n * (p - 0.3));
        wide_start = trunc16((capture_start + n) / 2);
    }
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
    float px = game.ball_screen_x;
    float py = game.ball_screen_y;
    float f = 1.0f;
    const int steps = trunc16(n);
    for (int i = 1; i < steps;) {
        ++i;
        f = static_cast<float>(f - 1 / n);
        px = static_cast<float>(px + f * static_cast<double>(vx) + 0.75 * slope_across);
        py = static_cast<float>(py + f * static_cast<double>(vy) + 0.75 * slope_along);
        const int16_t ix = trunc16(px);
        const int16_t iy = trunc16(py);
        if (ix < view_left || ix >= view_right || iy < view_top || iy >= view_bottom) {
            if (surface_at_hole(green_to_hole(px, py)) == surface_water) {
                out.outcome = in_water_outcome;
                return out;
            }
            continue;
        }
        if (read_pixel(ix, iy) == surface_water) {
            out.outcome = in_water_outcome;
            return out;
        }
        if (i >= capture_start && in_green_cup(ix, iy, i > wide_start)) {
            out.outcome = holed_outcome;
            return out;
        }
    }
    const HolePoint rest = green_to_hole(px, py);
    if (rest.x == hole.pin.x && rest.y == hole.pin.y) {
        out.outcome = holed_outcome;
        return out;
    }
    out.outcome = rests;
    out.x = rest.x;
    out.y = rest.y;
    return out;
}

StrokePlan plan_putt(double sigma)
{
    const Spread spread = spread_for(sigma);
    const HolePoint ball = game.ball;
    putt_club = game.in_sand ? club_sand : club_putter;
    const double k = ((10 - putt_club) >> 2) + 1;
    const int16_t last = last_power_tick();
    const double cup_x = cursor_start_x;
    const double cup_y = 191;

    // A first guess from the putt's sum: the ball covers (n - 1) / 2 of its
    // speed and the slope carries it 0.75 a step.
    int16_t guess = first_power_tick;
    double guess_error = 1e30;
    ScreenPoint guess_cursor{cursor_start_x, cursor_start_y};
    for (int16_t t = first_power_tick; t <= last; ++t) {
        const int16_t pp = power_tap_position(t);
        const double fraction = tapped_power_fraction(pp);
        const double hook = hook_tap_position(t, best_hook_ticks(t)) / hook_window_now();
        double p = fraction * fraction * (1.0 - std::fabs(hook) / 2.5);
        if (p < 0.2)
            p = 0.2;
        const double n = std::trunc(p * 100);
        const double ax = cup_x - 0.75 * slope_across * (n - 1);
        const double ay = cup_y - 0.75 * slope_along * (n - 1);
        const double need = std::hypot(ax - game.ball_screen_x, ay - game.ball_screen_y);
        const double go = 10 * k * p * (n - 1) / 2;
        // Aim a little past the cup: a putt that dies short never drops.
        const double error = std::fabs(go - need - 3);
        if (error < guess_error) {
            guess_error = error;
            guess = t;
            guess_cursor = ScreenPoint{clamp16(static_cast<int>(std::lround(ax)), view_left, view_right - 1),
                                       clamp16(static_cast<int>(std::lround(ay)), view_top, view_bottom - 1)};
        }
    }

    StrokePlan best{};
    best.expected = 1e30;
    bool centre_drops = false; // some putt drops when tapped as meant
    auto search = [&](int t_from, int t_to, int box, bool only_drops) {
        for (int t = t_from; t <= t_to; ++t) {
            if (t < first_power_tick || t > last)
                continue;
            for (int oy = -box; oy <= box; ++oy) {
                for (int ox = -box; ox <= box; ++ox) {
                    const ScreenPoint cursor{clamp16(guess_cursor.x + ox, view_left, view_right - 1),
                                             clamp16(guess_cursor.y + oy, view_top, view_bottom - 1)};
                    const int16_t hook_ticks = best_hook_ticks(static_cast<int16_t>(t));
                    const Predicted centre = predict_putt(cursor, static_cast<int16_t>(t), hook_ticks);
                    if (centre.outcome == holed_outcome)
                        centre_drops = true;
                    else if (only_drops)
                        continue;
                    double expected = 0;
                    for (int e = 0; e < spread.count; ++e) {
                        const int16_t pt = clamp16(t + spread.power[e], first_power_tick, 1000);
                        const int16_t ht = clamp16(hook_ticks + spread.hook[e], first_hook_tick, 1000);
                        expected += spread.weight[e] * cost_of(predict_putt(cursor, pt, ht), ball);
                    }
                    // Between equals, the nearer cursor (fewer keys).
                    expected +=
                        1e-6 * (std::abs(cursor.x - cursor_start_x) + std::abs(cursor.y - cursor_start_y));
                    if (expected < best.expected) {
                        best = StrokePlan{putt_club,     0, 0, cursor.x, cursor.y, static_cast<int16_t>(t),
                                          hook_ticks,    expected, hole.pin};
                    }
                }
            }
        }
    };
    search(guess - 3, guess + 3, 1, false);
    // A short putt across a steep slope may have no putt near the first
    // guess that drops even when tapped as meant: look wider for one that
    // does before settling for two (a longer putt is left to the next).
    const double from_cup = std::hypot(game.ball_screen_x - cup_x, game.ball_screen_y - cup_y);
    if (!centre_drops && from_cup < short_putt_pixels)
        search(first_power_tick, guess + 8, 8, true);
    return best;
}

// One pass of a chamfer sweep over the map's cells, down it (pass 0) or up
// it (pass 1): each cell takes the least of the neighbours already passed
// plus the step's length times its own weight; a weight below 0 keeps the
// cell as it is. True when a cell shrank.
template <typename Weight>
bool chamfer_pass(float (*grid)[map_cols], int pass, const double (&len)[4], Weight weight)
{
    const int dr[4] = {0, -1, -1, -1};
    const int dc[4] = {-1, -1, 0, 1};
    const int sign = pass == 0 ? 1 : -1;
    bool changed = false;
    for (int i = 0; i < map_rows_n; ++i) {
        const int row = pass == 0 ? i : map_rows_n - 1 - i;
        for (int j = 0; j < map_cols; ++j) {
            const int col = pass == 0 ? j : map_cols - 1 - j;
            const double w = weight(row, col);
            if (w < 0)
                continue;
            float best = grid[row][col];
            for (int k = 0; k < 4; ++k) {
                const int r2 = row + sign * dr[k];
                const int c2 = col + sign * dc[k];
                if (r2 < 0 || r2 >= map_rows_n || c2 < 0 || c2 >= map_cols)
                    continue;
                const float from = grid[r2][c2];
                if (from >= unreachable)
                    continue;
                const auto d = static_cast<float>(from + len[k] * w);
                if (d < best)
                    best = d;
            }
            if (best < grid[row][col]) {
                grid[row][col] = best;
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace

int16_t power_tap_position(int16_t power_ticks)
{
    return static_cast<int16_t>(power_ticks * meter_speed_now());
}

int16_t hook_tap_position(int16_t power_ticks, int16_t hook_ticks)
{
    // The arrow drops 5 at the power tap and goes on falling a step a tick.
    return static_cast<int16_t>(power_tap_position(power_ticks) - meter_tap_drop -
                                hook_ticks * meter_speed_now());
}

int16_t best_hook_ticks(int16_t power_ticks)
{
    const int s = meter_speed_now();
    const int above = power_tap_position(power_ticks) - meter_tap_drop;
    int m = (above + s / 2) / s;
    if (m < first_hook_tick)
        m = first_hook_tick;
    return static_cast<int16_t>(m);
}

void strategy_learn_hole()
{
    for (int row = 0; row < map_rows_n; ++row)
        for (int col = 0; col < map_cols; ++col) {
            const auto at = static_cast<uint16_t>(map_image + row * map_width_bytes + col / 8);
            surface_cell[row][col] = read_pixel_planes(static_cast<uint8_t>(0x80u >> (col % 8)), at);
            map_surface[row][col] = surface_cell[row][col];
            distance_cell[row][col] = unreachable;
        }
    // Tree trunks stand in the way of a ball rolled or played low, and the
    // ground round them is a poor place to play to or through.
    for (int i = 0; i < hole.tree_count && i < max_trees; ++i) {
        int col;
        int row;
        if (!cell_of(hole.trees[i].x, hole.trees[i].y, &col, &row))
            continue;
        for (int r = row - 2; r <= row + 2; ++r)
            for (int c = col - 2; c <= col + 2; ++c)
                if (r >= 0 && r < map_rows_n && c >= 0 && c < map_cols && !blocked(surface_cell[r][c]))
                    surface_cell[r][c] = static_cast<uint8_t>(surface_cell[r][c] | wooded);
    }
    for (int i = 0; i < hole.tree_count && i < max_trees; ++i) {
        int col;
        int row;
        if (cell_of(hole.trees[i].x, hole.trees[i].y, &col, &row))
            surface_cell[row][col] = surface_water;
    }
    int pc;
    int pr;
    if (!cell_of(hole.pin.x, hole.pin.y, &pc, &pr))
        return;
    distance_cell[pr][pc] = 0;
    const double uc = map_layout.units_per_col;
    const double ur = map_layout.units_per_row;
    const double ud = std::sqrt(uc * uc + ur * ur);
    // Sweeps down and up the map until no distance shrinks: a chamfer
    // distance that goes round water.
    const double len[4] = {uc, ud, ur, ud};
    for (int sweep = 0; sweep < 60; ++sweep) {
        bool changed = false;
        for (int pass = 0; pass < 2; ++pass)
            changed = chamfer_pass(distance_cell, pass, len, [](int row, int col) {
                          const uint8_t s = surface_cell[row][col];
                          return blocked(s) ? -1.0 : traverse_weight(s);
                      }) || changed;
        if (!changed)
            break;
    }
    // How far each cell lies inside the short grass: the same sweeps from
    // every cell that is not fairway or green.
    for (int row = 0; row < map_rows_n; ++row)
        for (int col = 0; col < map_cols; ++col) {
            const uint8_t s = surface_cell[row][col];
            margin_cell[row][col] = s == colour_fairway || s == colour_green ? unreachable : 0.0f;
        }
    for (int pass = 0; pass < 2; ++pass)
        chamfer_pass(margin_cell, pass, len, [](int, int) { return 1.0; });
    target_cell_count = 0;
    for (int row = 1; row < map_rows_n; row += cell_step) {
        for (int col = 1; col < map_cols; col += cell_step) {
            if (blocked(surface_cell[row][col]) || distance_cell[row][col] >= unreachable)
                continue;
            const double y = (160 + col - map_layout.origin_col) * double(map_layout.units_per_col) +
                             hole.bounds.min_y + map_layout.units_per_col / 2.0;
            const double x = (85 + row - map_layout.origin_row) * double(map_layout.units_per_row) +
                             hole.bounds.min_x + map_layout.units_per_row / 2.0;
            target_cells[target_cell_count++] =
                TargetCell{static_cast<float>(x), static_cast<float>(y), static_cast<float>(worth_xy(x, y)),
                           margin_cell[row][col]};
        }
    }
}

double strategy_worth(HolePoint p)
{
    return worth_xy(p.x, p.y);
}

StrokePlan strategy_plan(double sigma, bool straight, const StrokePlan* failed, int failed_count)
{
    return game.green_view ? plan_putt(sigma) : plan_view_stroke(sigma, straight, failed, failed_count);
}
