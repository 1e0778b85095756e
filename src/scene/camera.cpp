/*
 * Places the view camera behind the ball, facing the aim point, and maps ground points into that
 * view. setup_camera must run first, since to_view, view_wind and view_slope rotate by its
 * heading. project_point sets perspective_scale, which the other projections read right after it,
 * and clip_to_frustum cuts ground polygons against the near and side planes before projection.
 */
#include "scene/camera.h"

#include <cmath>
#include <cstdlib>

#include "core/fixed16.h"
#include "core/game_state.h"

ViewCamera view_camera;
// Set by every project_point call; project_tree, project_pin and project_lifted read it straight
// after their own call, so no other projection may come between.
float perspective_scale;
int16_t min_view_depth = -995;
float frustum_factor = static_cast<float>(1000.0 / 296.0);

float wind_across;
float wind_along;
float slope_across;
float slope_along;

namespace {

// A quotient of zero by zero is taken as 0 (ball on the aim point).
double quotient(double a, double b)
{
    if (b == 0.0)
        return 0.0;
    return a / b;
}

} // namespace

void init_view_constants()
{
    min_view_depth = -995;
    frustum_factor = static_cast<float>(1000.0 / 296.0);
    clip_window = ClipWindow{64, 632, 35, 348};
}

void setup_camera()
{
    // dx and dy run from the ball to the aim point.
    int16_t dx = diff16(game.aim.x, game.ball.x);
    int16_t dy = diff16(game.aim.y, game.ball.y);
    double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    game.distance_to_aim = d;

    // The larger component is truncated directly; the split is part of the
    // rule, since the two forms can land one unit apart.
    if (std::abs(dx) < std::abs(dy)) {
        // The origin is 120 units behind the ball, away from the aim: with dx 30, dy 40 and d 50,
        // r is 0.75 and t is 96, so the origin is 96 back in y and 72 back in x. With the ball on
        // the aim every quotient is 0.
        double r = quotient(dx, dy);
        double t = quotient(dy * 120.0, d);
        view_camera.origin_y = diff16(game.ball.y, trunc16(t));
        view_camera.origin_x = diff16(game.ball.x, trunc16(t * r));
    } else {
        double r = quotient(dy, dx);
        double t = quotient(dx * 120.0, d);
        view_camera.origin_x = diff16(game.ball.x, trunc16(t));
        view_camera.origin_y = diff16(game.ball.y, trunc16(t * r));
    }
    view_camera.heading_cos = static_cast<float>(quotient(dy, d));
    view_camera.heading_sin = static_cast<float>(quotient(dx, d));
}

ViewPoint to_view(int16_t x, int16_t y)
{
    // Translate to the camera origin, then rotate: a point along the aim direction gets lateral 0
    // and depth equal to its distance ahead of the origin, so the aim point lies about d + 120
    // deep.
    double ex = diff16(x, view_camera.origin_x);
    double ey = diff16(y, view_camera.origin_y);
    double c = view_camera.heading_cos;
    double s = view_camera.heading_sin;
    return ViewPoint{trunc16(ex * c - ey * s), trunc16(ex * s + ey * c)};
}

ScreenPoint project_point(int16_t lateral, int16_t depth)
{
    // Points farther behind than min_view_depth give (0, 0) and a scale of 0, so any height worked
    // out from the scale afterwards is 0.
    if (depth < min_view_depth) {
        perspective_scale = 0.0f;
        return ScreenPoint{0, 0};
    }
    // The sum is a 16-bit integer; holes keep depths well below the wrap.
    int16_t sum = sum16(depth, focal_distance);
    perspective_scale = static_cast<float>(1000.0 / sum);
    double s = perspective_scale;
    return ScreenPoint{sum16(trunc16(lateral * s), centre_column),
                       sum16(trunc16(s * eye_height), horizon_row)};
}

TreeSlot project_tree(int16_t lateral, int16_t depth)
{
    TreeSlot t{0, 0, 0, 0};
    // A culled tree keeps an all-zero slot; an off-screen one keeps height 0 but still carries its
    // position.
    if (depth < tree_cull_depth)
        return t;
    ScreenPoint p = project_point(lateral, depth);
    t.x = p.x;
    t.base_row = p.y;
    if (p.y >= 347 || p.x > 640 || p.x < 0)
        return t;
    t.height = trunc16(static_cast<double>(perspective_scale) * tree_height);
    return t;
}

PinMark project_pin(int16_t lateral, int16_t depth)
{
    ScreenPoint p = project_point(lateral, depth);
    return PinMark{p.x, p.y, trunc16(static_cast<double>(perspective_scale) * flag_height)};
}

LiftedPoint project_lifted(int16_t lateral, int16_t depth, int16_t height)
{
    ScreenPoint p = project_point(lateral, depth);
    int16_t lift = trunc16(height * static_cast<double>(perspective_scale));
    return LiftedPoint{p.x, diff16(p.y, lift), p.y};
}

ViewPoint cut_near(ViewPoint p, ViewPoint q)
{
    int16_t dl = diff16(q.lateral, p.lateral);
    int16_t dd = diff16(q.depth, p.depth);
    auto m = static_cast<float>(quotient(dl, dd));
    // Lateral where the edge crosses depth 0: p (10, -20) to q (30, 20) gives slope 0.5 and
    // lateral 10 + 10 = 20. The near pass calls it only across a change of sign, so dd is never 0
    // there.
    return ViewPoint{diff16(p.lateral, trunc16(p.depth * static_cast<double>(m))), 0};
}

namespace {

// Where the edge from p towards q meets a side plane lateral = side *
// (depth + 1000) / frustum_factor (side -1 left, +1 right).
float side_cut(ViewPoint p, ViewPoint q, int side)
{
    if (q.lateral == p.lateral)
        return p.lateral;
    int16_t dd = diff16(q.depth, p.depth);
    int16_t dl = diff16(q.lateral, p.lateral);
    // m is the depth gained per unit of lateral, rounded to float; solving the edge's line against
    // the plane gives the lateral of the crossing.
    double m = static_cast<float>(static_cast<double>(dd) / dl);
    double f = frustum_factor;
    double eye = sum16(p.depth, focal_distance);
    // An edge parallel to the plane never crosses it; keep the vertex.
    if (side < 0) {
        if (f + m == 0.0)
            return p.lateral;
        return static_cast<float>((p.lateral * m - eye) / (f + m));
    }
    if (f - m == 0.0)
        return p.lateral;
    return static_cast<float>((eye - p.lateral * m) / (f - m));
}

} // namespace

ViewPoint cut_left(ViewPoint p, ViewPoint q)
{
    double u = side_cut(p, q, -1);
    double f = frustum_factor;
    // On the left plane depth + focal_distance is -frustum_factor times the lateral, so the depth
    // follows from the lateral found.
    return ViewPoint{trunc16(u), diff16(-trunc16(f * u), focal_distance)};
}

ViewPoint cut_right(ViewPoint p, ViewPoint q)
{
    double u = side_cut(p, q, 1);
    double f = frustum_factor;
    return ViewPoint{trunc16(u), diff16(trunc16(f * u), focal_distance)};
}

namespace {

// Appends to a ring that stops growing at the fill's limit. A convex ground
// polygon of the most corners a hole allows never reaches it.
struct Ring {
    ViewPoint* points;
    int16_t count;
    void emit(ViewPoint v)
    {
        if (count < clip_max_points)
            points[count++] = v;
    }
};

int16_t side_limit(ViewPoint v)
{
    // Half width of the view at v's depth: where depth + focal_distance is 1000, about 296.
    return trunc16(sum16(v.depth, focal_distance) / static_cast<double>(frustum_factor));
}

bool left_outside(ViewPoint v)
{
    return v.lateral < -side_limit(v);
}
bool right_outside(ViewPoint v)
{
    return v.lateral > side_limit(v);
}

int16_t side_pass(const ViewPoint* src, int16_t n, ViewPoint* dst, bool (*outside)(ViewPoint),
                  ViewPoint (*cut)(ViewPoint, ViewPoint))
{
    Ring ring{dst, 0};
    if (n <= 0)
        return 0;
    // Starting from the last vertex makes the first edge checked the closing one, from the last
    // vertex to the first.
    bool was_out = outside(src[n - 1]);
    for (int16_t i = 0; i < n; ++i) {
        ViewPoint c = src[i];
        ViewPoint p = src[i == 0 ? n - 1 : i - 1];
        if (outside(c)) {
            // An edge leaving the region adds only its crossing; one entering adds the crossing,
            // then the vertex.
            if (!was_out)
                ring.emit(cut(c, p));
            was_out = true;
        } else {
            if (was_out)
                ring.emit(cut(c, p));
            ring.emit(c);
            was_out = false;
        }
    }
    return ring.count;
}

} // namespace

int16_t clip_to_frustum(ViewPoint* in, int16_t n, ViewPoint* out)
{
    if (n > clip_max_points)
        n = clip_max_points;
    if (n <= 0)
        return 0;

    // Near plane, in -> out. A vertex on the plane is kept once, with no
    // extra intersection.
    Ring ring{out, 0};
    for (int16_t i = 0; i < n; ++i) {
        ViewPoint c = in[i];
        ViewPoint p = in[i == 0 ? n - 1 : i - 1];
        if (c.depth < 0) {
            if (p.depth > 0)
                ring.emit(cut_near(c, p));
        } else {
            if (p.depth < 0 && c.depth != 0)
                ring.emit(cut_near(c, p));
            ring.emit(c);
        }
    }
    // The passes alternate buffers, so in is overwritten by the left pass and the result ends in
    // out.
    int16_t m = side_pass(out, ring.count, in, left_outside, cut_left);
    return side_pass(in, m, out, right_outside, cut_right);
}

void view_wind(float x, float y)
{
    // The same rotation as to_view, so across and along match the view's lateral and depth axes.
    double c = view_camera.heading_cos;
    double s = view_camera.heading_sin;
    wind_across = static_cast<float>(x * c - y * s);
    wind_along = static_cast<float>(y * c + x * s);
}

void view_slope(float x, float y)
{
    double c = view_camera.heading_cos;
    double s = view_camera.heading_sin;
    slope_across = static_cast<float>(x * c - y * s);
    slope_along = static_cast<float>(y * c + x * s);
}
