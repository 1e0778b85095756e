/*
 * Draws the 3-D view of the hole and reads back what play needs from it. draw_hole_view runs a
 * fixed order: background, terrain polygons, trees gathered and sorted far to near, the wind, then
 * pin and flag slotted between the trees by row, the frame, and last the ball. The pixel under the
 * ball is read after everything but the ball is on the page, so read_lie sees the terrain colour
 * there.
 */
#include "scene/hole_view.h"

#include "core/fixed16.h"
#include "core/game_state.h"
#include "course/hole_loader.h"
#include "course/hole_model.h"
#include "display/video.h"
#include "scene/ball.h"
#include "scene/frame.h"
#include "scene/wind.h"

ScreenPoint pin_screen;
// Starts at 1 and is reset by draw_flag on every view, even when the pin is off the window.
int16_t cup_half_width = 1;
float lie_penalty;

namespace {

void draw_terrain()
{
    // The redraw's own working storage: a polygon in the view frame, its
    // clipped copy and the projected points.
    ViewPoint ring[clip_buffer_points];
    ViewPoint clipped[clip_buffer_points];
    ScreenPoint screen[clip_buffer_points];

    PolygonCursor cursor{};
    HolePolygon polygon;
    while (next_hole_polygon(&cursor, &polygon)) {
        const uint8_t colour = polygon.colour;
        // A polygon with more than clip_max_points corners is drawn from its first clip_max_points
        // only.
        int n = polygon.corner_count < clip_max_points ? polygon.corner_count : clip_max_points;
        for (int i = 0; i < n; ++i)
            ring[i] = to_view(polygon.corners[i].a, polygon.corners[i].b);

        int16_t m = clip_to_frustum(ring, to16(n), clipped);
        for (int i = 0; i < m; ++i)
            screen[i] = project_point(clipped[i].lateral, clipped[i].depth);
        fill_polygon(screen, m, colour);
    }
}

void collect_trees()
{
    // Each view starts from an empty table; a negative tree count counts as none and a larger one
    // is cut to max_trees, the table's size.
    tree_slot_count = 0;
    int count = hole.tree_count;
    if (count < 0)
        count = 0;
    if (count > max_trees)
        count = max_trees;
    for (int i = 0; i < count; ++i) {
        ViewPoint v = to_view(hole.trees[i].x, hole.trees[i].y);
        TreeSlot t = project_tree(v.lateral, v.depth);
        if (t.height > 0)
            tree_slots[tree_slot_count++] = t;
    }
    // Sorted far first, so drawing in table order lets nearer trees cover farther ones.
    sort_tree_slots();
}

} // namespace

void draw_flag(PinMark pin)
{
    const int x = pin.x;
    const int y = pin.base_row;
    const int h = pin.height;
    // Every size scales with the pin's height: for h = 60, A = 12 rows, r = 6, cup_half_width 3
    // and pole width 3.
    const double H = static_cast<float>(h);
    const double A = static_cast<float>(0.2 * H);
    const int r = trunc16(0.1 * H);

    cup_half_width = to16(r < 3 ? 1 : r >> 1);
    // A base row at or below 350 or a column on or past either clip edge skips the whole pin.
    if (y >= 350 || x <= clip_window.left || x >= clip_window.right)
        return;

    // Cup: a flat black lens whose rows narrow by the squares.
    int w = r;
    int i = 0;
    int left = x - (w >> 1);
    // With r = 6 the widths run 6, 5, 2, giving rows y, y ± 1 and y ± 2; at i = 3 the width is
    // negative, left passes x and the loop ends.
    while (left < x) {
        draw_span_clipped(to16(y + i), to16(left), to16(left + w), 0);
        draw_span_clipped(to16(y - i), to16(left), to16(left + w), 0);
        ++i;
        w = r - i * i;
        left = x - (w >> 1);
    }

    // Pole and flag stand on the page only; a pin below the ground line or
    // with no height has neither.
    const int top = y - h;
    if (h <= 0 || top < 0)
        return;
    int pw = trunc16(0.052 * H);
    if (pw < 1)
        pw = 1;
    const int pole_left = x - (pw >> 1);
    if (pole_left >= 0 && pole_left + pw <= 640) {
        const auto at = static_cast<uint16_t>(80 * top + pole_left / 8);
        fill_block_bits(at, to16(pole_left % 8), to16(pw), 15, to16(h));
        if (pw > 1)
            fill_block_bits(at, to16(pole_left % 8), 1, 7, to16(h));
    }

    // Reach follows the crosswind and the pin's height, kept at least 4 pixels either way.
    int d = trunc16(H * static_cast<double>(wind_across) * 0.4);
    const ScreenPoint top_point{to16(x), to16(top)};
    const ScreenPoint attach{to16(x), to16(top + trunc16(A))};
    // Rows grow downward: strength 0 puts the tip A/2 below the attach point, strength 1 puts it
    // A/2 above.
    const int tip_row = attach.y + trunc16((0.5 - static_cast<double>(wind.strength)) * A);
    if (tip_row < 0 || tip_row >= 350)
        return;
    ScreenPoint flag[3];
    if (d >= 0) {
        if (d < 4)
            d = 4;
        int tip_x = x + d < clip_window.right ? x + d : clip_window.right;
        flag[0] = top_point;
        flag[1] = attach;
        flag[2] = ScreenPoint{to16(tip_x), to16(tip_row)};
    } else {
        if (d > -4)
            d = -4;
        int tip_x = x + d > clip_window.left ? x + d : clip_window.left;
        // The corners are listed in mirrored order so both triangles wind the same way.
        flag[0] = top_point;
        flag[1] = ScreenPoint{to16(tip_x), to16(tip_row)};
        flag[2] = attach;
    }
    fill_polygon(flag, 3, 14);
}

void read_lie()
{
    // Must run before draw_ball covers this pixel.
    const uint8_t colour = read_pixel(game.ball_screen_x, game.ball_screen_y);
    game.in_sand = 0;
    if (colour == colour_fairway) {
        lie_penalty = 5.0f;
    } else if (colour == colour_green) {
        lie_penalty = 0.0f;
    } else if (colour == colour_sand) {
        lie_penalty = 0.0f;
        game.in_sand = 1;
    } else {
        lie_penalty = 10.0f;
    }
}

void draw_hole_view()
{
    game.green_view = 0;
    draw_view_background();

    draw_terrain();
    // Trees are only projected and sorted here; they are drawn below so the flag can be slotted
    // between them.
    collect_trees();
    view_wind(wind.x, wind.y);

    ViewPoint pv = to_view(hole.pin.x, hole.pin.y);
    PinMark pin = project_pin(pv.lateral, pv.depth);
    pin_screen = ScreenPoint{pin.x, pin.base_row};

    // The flag goes in after every tree at its row or farther and before
    // every nearer one.
    bool flag_pending = true;
    // The flag goes just before the first tree whose foot is strictly lower on screen, so it
    // covers trees on its own row.
    for (int i = 0; i < tree_slot_count; ++i) {
        if (flag_pending && pin.base_row < tree_slots[i].base_row) {
            draw_flag(pin);
            flag_pending = false;
        }
        draw_tree(&tree_slots[i]);
    }
    if (flag_pending)
        draw_flag(pin);

    draw_view_frame();

    LiftedPoint ball = project_lifted(0, ball_depth, 0);
    game.ball_screen_x = ball.x;
    game.ball_screen_y = ball.raised_row;
    // The background is saved before the ball is drawn, so the lie is read from terrain.
    save_under_ball(game.ball_screen_x, game.ball_screen_y);
    read_lie();
    draw_ball(game.ball_screen_x, game.ball_screen_y, 0);

    view_slope(green_slope.x, green_slope.y);
}
