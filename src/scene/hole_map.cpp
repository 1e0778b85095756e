#include "scene/hole_map.h"

#include <cmath>

#include "core/fixed16.h"
#include "core/game_state.h"
#include "course/hole_loader.h"
#include "course/hole_model.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/wind.h"

HoleMapLayout map_layout{160, 85, 1, 1}; // scales of 1 until the first preview
ScreenPoint tee_map;
int16_t tee_to_pin_yards;

namespace {

uint16_t page_offset(int row, int byte)
{
    return static_cast<uint16_t>(row * row_bytes + byte);
}

uint16_t video_offset(int row, int byte)
{
    return static_cast<uint16_t>(draw_page_offset() + row * row_bytes + byte);
}

// Copies every byte of the map window between DrawPage and map_image through
// the latches, so all four planes move with one read and one write.
void copy_map_window(int to_image)
{
    latched_copy_mode();
    for (int r = 0; r < map_rows; ++r) {
        for (int c = 0; c < map_width_bytes; ++c) {
            uint16_t screen = video_offset(map_first_row + r, map_first_byte + c);
            uint16_t image = static_cast<uint16_t>(map_image + map_width_bytes * r + c);
            if (to_image) {
                video_read(screen);
                video_write(image, 0);
            } else {
                video_read(image);
                video_write(screen, 0);
            }
        }
    }
    normal_write_mode();
}

// Brown and black checkerboard over the whole window, as on the 3-D ground.
void draw_map_ground()
{
    latched_copy_mode();
    video_read(dither_source);
    fill_block(video_offset(map_first_row, map_first_byte), map_width_bytes, 2 * row_bytes, 88);
    video_read(dither_source + 1);
    fill_block(video_offset(map_first_row + 1, map_first_byte), map_width_bytes, 2 * row_bytes, 87);
    normal_write_mode();
}

void draw_map_terrain()
{
    ScreenPoint corners[max_polygon_points];
    PolygonCursor cursor{};
    HolePolygon polygon;
    while (next_hole_polygon(&cursor, &polygon)) {
        for (int i = 0; i < polygon.corner_count; ++i)
            corners[i] = to_map(polygon.corners[i].a, polygon.corners[i].b);
        fill_polygon(corners, polygon.corner_count, polygon.colour);
    }
}

void draw_pin_mark(ScreenPoint p)
{
    draw_span(to16(p.y - 5), p.x, to16(p.x + 2), 14);
    draw_span(to16(p.y - 4), p.x, to16(p.x + 3), 14);
    draw_span(to16(p.y - 3), p.x, to16(p.x + 2), 14);
    for (int dy = -2; dy <= 0; ++dy)
        draw_span(to16(p.y + dy), p.x, to16(p.x + 1), 15);
}

void draw_tree_marks()
{
    for (int i = 0; i < hole.tree_count && i < max_trees; ++i) {
        ScreenPoint t = to_map(hole.trees[i].x, hole.trees[i].y);
        draw_span(to16(t.y - 1), to16(t.x - 1), to16(t.x + 2), 10);
        draw_span(t.y, to16(t.x - 3), to16(t.x + 3), 10);
        draw_span(to16(t.y + 1), to16(t.x - 2), t.x, 10);
    }
    // The trunks go on afterwards so that no crown covers one.
    for (int i = 0; i < hole.tree_count && i < max_trees; ++i) {
        ScreenPoint t = to_map(hole.trees[i].x, hole.trees[i].y);
        draw_span(t.y, to16(t.x - 1), t.x, 7);
    }
}

void draw_hole_length()
{
    int16_t a = to16(hole.pin.x - hole.tee.x);
    int16_t b = to16(hole.pin.y - hole.tee.y);
    double ya = a / 12.0;
    double yb = b / 12.0;
    tee_to_pin_yards = to16(static_cast<int>(std::sqrt(ya * ya + yb * yb)));
    Digits d = split_digits(tee_to_pin_yards);
    if (d.hundreds != 0)
        draw_glyph(page_offset(290, 30), static_cast<uint8_t>(d.hundreds), 13);
    if (d.hundreds != 0 || d.tens != 0)
        draw_glyph(page_offset(290, 31), static_cast<uint8_t>(d.tens), 13);
    draw_glyph(page_offset(290, 32), static_cast<uint8_t>(d.units), 13);
    draw_text(page_offset(290, 34), "yards to hole", 13);
}

void draw_ball_mark(TrackPoint m, uint8_t colour)
{
    draw_span(to16(m.y - 1), m.x, to16(m.x + 1), colour);
    draw_span(m.y, to16(m.x - 1), to16(m.x + 2), colour);
    draw_span(to16(m.y + 1), m.x, to16(m.x + 1), colour);
}

// Strokes of the current hole, as a count of usable track entries.
int strokes_this_hole(const PlayerRecord& p)
{
    if (game.current_hole < 0 || game.current_hole >= holes_per_game)
        return 0;
    int s = p.strokes[game.current_hole];
    if (s < 0)
        return 0;
    return s > track_points ? track_points : s;
}

void draw_landing_marker()
{
    ScreenPoint m = to_map(landing_point.x, landing_point.y);
    // A landing point far off the map is pulled towards the map's origin an
    // eighth at a time until the marker is on the screen. The origin lies in
    // the map window for any hole whose spans fit 16 bits; for one that does
    // not, the pull settles off the screen, and it stops there.
    while (m.x < 40 || m.x > 600 || m.y < 30 || m.y > 320) {
        ScreenPoint pulled;
        pulled.x = to16((to16((m.x - map_layout.origin_col) * 7) >> 3) + map_layout.origin_col);
        pulled.y = to16((to16((m.y - map_layout.origin_row) * 7) >> 3) + map_layout.origin_row);
        if (pulled.x == m.x && pulled.y == m.y)
            break;
        m = pulled;
    }
    draw_span(to16(m.y - 3), m.x, to16(m.x + 1), 15);
    draw_span(to16(m.y - 2), m.x, to16(m.x + 1), 15);
    draw_span(to16(m.y + 2), m.x, to16(m.x + 1), 15);
    draw_span(to16(m.y + 3), m.x, to16(m.x + 1), 15);
    draw_span(m.y, to16(m.x - 4), to16(m.x - 1), 0);
    draw_span(m.y, to16(m.x + 2), to16(m.x + 5), 0);
}

} // namespace

void set_map_scale()
{
    const HoleBounds& b = hole.bounds;
    map_layout.units_per_col = to16(to16(b.max_y - b.min_y) / 320 + 1);
    map_layout.units_per_row = to16(to16(b.max_x - b.min_x) / 175 + 1);
    // A row stands for about 1/0.9143 as many units as a column; only ever
    // raise a scale, so the whole hole still fits.
    double v = map_layout.units_per_row * 0.9143;
    if (v > map_layout.units_per_col)
        map_layout.units_per_col = to16(static_cast<int>(v));
    else
        map_layout.units_per_row = to16(static_cast<int>(map_layout.units_per_col / 0.9143));
    // Bounds wider than a 16-bit difference wrap to a negative span and could
    // leave a scale of 0; keep the divisions defined (the map of such a hole
    // is meaningless, but it must not bring the game down).
    if (map_layout.units_per_col < 1)
        map_layout.units_per_col = 1;
    if (map_layout.units_per_row < 1)
        map_layout.units_per_row = 1;
}

ScreenPoint to_map(int16_t x, int16_t y)
{
    ScreenPoint p;
    p.x = to16(to16(y - hole.bounds.min_y) / map_layout.units_per_col + map_layout.origin_col);
    p.y = to16(to16(x - hole.bounds.min_x) / map_layout.units_per_row + map_layout.origin_row);
    return p;
}

void draw_map_frame()
{
    set_fill_colour(2);
    fill_block(video_offset(0, 0), row_bytes, row_bytes, map_first_row);
    // Each block paints the right side of one row and the left side of the
    // next: rows 84..259 on the right, 85..260 on the left.
    fill_block(video_offset(84, 60), 40, row_bytes, 176);
    fill_block(video_offset(260, 20), static_cast<uint16_t>(page_bytes - page_offset(260, 20)), 0, 1);
    end_fill_colour();
}

void draw_hole_preview()
{
    int16_t saved_left = clip_window.left;
    int16_t saved_right = clip_window.right;
    // Keeps a polygon that collapses to a line inside the map.
    clip_window = ClipWindow{161, 479, 86, 259};

    draw_map_frame();
    draw_map_ground();

    set_map_scale();
    const HoleBounds& b = hole.bounds;
    map_layout.origin_col = to16((320 - to16(b.max_y - b.min_y) / map_layout.units_per_col) / 2 + 160);
    map_layout.origin_row = to16((175 - to16(b.max_x - b.min_x) / map_layout.units_per_row) / 2 + 85);
    tee_map = to_map(hole.tee.x, hole.tee.y);

    draw_map_terrain();
    draw_span(tee_map.y, tee_map.x, to16(tee_map.x + 1), 4);
    draw_pin_mark(to_map(hole.pin.x, hole.pin.y));
    draw_tree_marks();

    copy_map_window(1);

    clip_window = ClipWindow{saved_left, saved_right, 35, 348};
    draw_hole_length();
}

void draw_hole_map()
{
    draw_map_frame();
    copy_map_window(0);

    if (game.last_shooter >= 0 && game.last_shooter < max_players) {
        const PlayerRecord& p = game.players[game.last_shooter];
        int s = strokes_this_hole(p);
        uint8_t colour = static_cast<uint8_t>(p.ball_colour & 0x0F);
        if (s > 0) {
            draw_line(tee_map.x, tee_map.y, p.track[0].x, p.track[0].y, colour);
            for (int i = 1; i < s && i < 9; ++i)
                draw_line(p.track[i].x, p.track[i].y, p.track[i - 1].x, p.track[i - 1].y, colour);
        }
    }

    for (int i = 0; i < game.player_count && i < max_players; ++i) {
        const PlayerRecord& p = game.players[i];
        int s = strokes_this_hole(p);
        if (s > 0)
            draw_ball_mark(p.track[s - 1], static_cast<uint8_t>(p.ball_colour & 0x0F));
    }

    draw_landing_marker();
}

void show_hole_map()
{
    draw_on_hidden();
    draw_hole_map();
    flip_pages();
}
