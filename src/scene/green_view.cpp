/*
 * Paints the close top view of the green on the hidden page: a dithered ground, every hole polygon
 * mapped around the pin with to_green_screen, cut to the window and filled, then slope marks, the
 * cup and the frame. Clipping runs four Sutherland-Hodgman passes that alternate between a local
 * work buffer and out[], each reading what the last one wrote. paint_green_view also sets the
 * slope the putt follows and pin_screen; draw_green_view then switches to the overhead screen and
 * waits for a key.
 */
#include "scene/green_view.h"

#include "core/fixed16.h"
#include "core/game_state.h"
#include "core/screen.h"
#include "course/hole_loader.h"
#include "course/hole_model.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/hole_view.h"
#include "scene/wind.h"

int16_t slope_mark_count;

namespace {

enum class Edge { bottom, left, right, top };

bool outside(ScreenPoint v, Edge e)
{
    switch (e) {
    case Edge::bottom: return v.y > green_clip_bottom;
    case Edge::left: return v.x < green_clip_left;
    case Edge::right: return v.x > green_clip_right;
    case Edge::top: return v.y < green_clip_top;
    }
    return false;
}

bool on_edge(ScreenPoint v, Edge e)
{
    switch (e) {
    case Edge::bottom: return v.y == green_clip_bottom;
    case Edge::left: return v.x == green_clip_left;
    case Edge::right: return v.x == green_clip_right;
    case Edge::top: return v.y == green_clip_top;
    }
    return false;
}

ScreenPoint cut(ScreenPoint p, ScreenPoint q, Edge e)
{
    switch (e) {
    case Edge::bottom: return cut_bottom(p, q);
    case Edge::left: return cut_left_edge(p, q);
    case Edge::right: return cut_right_edge(p, q);
    case Edge::top: return cut_top(p, q);
    }
    return p;
}

// One Sutherland-Hodgman pass. A vertex on the edge's line counts as inside
// but gets no intersection of its own, so a ring that touches the edge there
// keeps one point, not two.
int16_t clip_pass(const ScreenPoint* in, int16_t n, ScreenPoint* out, Edge e)
{
    // One point fewer than the buffers, the most the polygon fill takes; points past it are
    // dropped.
    constexpr int capacity = max_polygon_points - 1;
    int16_t m = 0;
    for (int i = 0; i < n; ++i) {
        ScreenPoint c = in[i];
        // For the first vertex the previous one is the last, which closes the ring.
        ScreenPoint p = in[i == 0 ? n - 1 : i - 1];
        if (outside(c, e)) {
            // Leaving the window: only the crossing is kept. If p lies on the edge it was already
            // kept as itself.
            if (!outside(p, e) && !on_edge(p, e) && m < capacity)
                out[m++] = cut(c, p, e);
        } else {
            // Entering: crossing, then c. A c on the edge is its own crossing. Here p is strictly
            // outside and c strictly inside, so the cut's divisor is never zero.
            if (outside(p, e) && !on_edge(c, e) && m < capacity)
                out[m++] = cut(c, p, e);
            if (m < capacity)
                out[m++] = c;
        }
    }
    return m;
}

// The slope of an edge from p to q, held as a 32-bit float.
float edge_slope(int16_t num, int16_t den)
{
    return static_cast<float>(static_cast<double>(num) / den);
}

void draw_green_ground()
{
    uint16_t base = draw_page_offset();
    latched_copy_mode();
    video_read(dither_source);
    // Even rows 35..347 from one dither byte, odd rows 36..348 from the other; 71 bytes from byte
    // 8 cover columns 64..631.
    fill_block(static_cast<uint16_t>(base + 35 * row_bytes + 8), 71, 2 * row_bytes, 157);
    video_read(dither_source + 1);
    fill_block(static_cast<uint16_t>(base + 36 * row_bytes + 8), 71, 2 * row_bytes, 157);
    normal_write_mode();
}

void draw_green_terrain()
{
    ScreenPoint corners[max_polygon_points];
    ScreenPoint clipped[max_polygon_points];
    PolygonCursor cursor{};
    HolePolygon polygon;
    while (next_hole_polygon(&cursor, &polygon)) {
        const int16_t count = polygon.corner_count;
        for (int i = 0; i < count; ++i)
            corners[i] = to_green_screen(polygon.corners[i].a, polygon.corners[i].b);
        // Up to three more points than the polygon's corners can come back, and m can be 0 when
        // the polygon lies wholly outside.
        int16_t m = clip_to_window(corners, count, clipped);
        fill_polygon(clipped, m, polygon.colour);
    }
}

void draw_cup()
{
    // Five spans centred on column 344, the pin's column, widest on row 190.
    draw_span(188, 343, 345, 0);
    draw_span(189, 341, 347, 0);
    draw_span(190, 340, 348, 0);
    draw_span(191, 341, 347, 0);
    draw_span(192, 343, 345, 0);
}

} // namespace

ScreenPoint to_green_screen(int16_t x, int16_t y)
{
    int16_t dx = to16(x - hole.pin.x);
    int16_t dy = to16(y - hole.pin.y);
    ScreenPoint p;
    // Example: dx = 75 gives 75 / 150 * 274 = 137, column 481; dy = 30 gives row 190 - 30 = 160.
    p.x = to16(trunc16(dx / 150.0 * 274.0) + green_pin_column);
    p.y = to16(green_pin_row - trunc16(dy / 150.0 * 150.0));
    return p;
}

ScreenPoint cut_bottom(ScreenPoint p, ScreenPoint q)
{
    float m = edge_slope(to16(q.x - p.x), to16(q.y - p.y));
    // m is dx per dy. With p = (100, 300) and q = (200, 400), m = 1 and x = 100 - (300 - 348) * 1
    // = 148.
    return ScreenPoint{to16(p.x - trunc16(to16(p.y - green_clip_bottom) * static_cast<double>(m))),
                       green_clip_bottom};
}

ScreenPoint cut_top(ScreenPoint p, ScreenPoint q)
{
    float m = edge_slope(to16(q.x - p.x), to16(q.y - p.y));
    return ScreenPoint{to16(p.x - trunc16(to16(p.y - green_clip_top) * static_cast<double>(m))),
                       green_clip_top};
}

ScreenPoint cut_left_edge(ScreenPoint p, ScreenPoint q)
{
    float m = edge_slope(to16(q.y - p.y), to16(q.x - p.x));
    return ScreenPoint{green_clip_left,
                       to16(p.y - trunc16(to16(p.x - green_clip_left) * static_cast<double>(m)))};
}

ScreenPoint cut_right_edge(ScreenPoint p, ScreenPoint q)
{
    float m = edge_slope(to16(q.y - p.y), to16(q.x - p.x));
    return ScreenPoint{green_clip_right,
                       to16(p.y - trunc16(to16(p.x - green_clip_right) * static_cast<double>(m)))};
}

int16_t clip_to_window(const ScreenPoint* in, int16_t n, ScreenPoint* out)
{
    ScreenPoint work[max_polygon_points];
    // An empty ring gives none; a longer ring is cut to 199 points before the first pass.
    if (n <= 0)
        return 0;
    if (n > max_polygon_points - 1)
        n = max_polygon_points - 1;
    int16_t m = clip_pass(in, n, work, Edge::bottom);
    m = clip_pass(work, m, out, Edge::left);
    m = clip_pass(out, m, work, Edge::right);
    return clip_pass(work, m, out, Edge::top);
}

int16_t draw_slope_marks(int16_t k, int16_t index)
{
    if (k < 0)
        k = 0;
    if (k > 9)
        k = 9;
    if (index < 0)
        index = 0;
    if (index > 8)
        index = 8;
    // Larger k packs the marks closer. k = 9 gives s = 0: rows every 10, columns every 16; k = 0
    // gives rows every 100, columns every 88.
    int s = 9 - k;
    // index, held to 0..8, picks one of nine glyphs counting from 50.
    uint8_t glyph = static_cast<uint8_t>(50 + index);
    int first = 1;
    int16_t marks = 0;
    for (int r = green_clip_top + 4; r < green_clip_bottom - 10; r += (s + 1) * 10) {
        // Alternate rows start half a step apart, so the marks lie staggered.
        int c = first ? green_clip_left + 8 : green_clip_left + 16 + 4 * s;
        first = !first;
        for (; c <= green_clip_right - 8; c += 8 * s + 16) {
            // Only pixels of colour 10 get a mark, so the terrain must already be drawn.
            if (read_pixel(to16(c), to16(r)) == 10) {
                draw_glyph_xor(static_cast<uint16_t>(r * row_bytes + (c >> 3)), glyph, 3);
                ++marks;
            }
        }
    }
    return marks;
}

void paint_green_view()
{
    game.green_view = 1;
    draw_on_hidden();
    // This view always looks along +y, so the slope needs no turning.
    slope_across = green_slope.x;
    slope_along = green_slope.y;
    // Ground, terrain, then marks, which read the terrain's pixels; the cup and frame go over
    // them.
    draw_green_ground();
    draw_green_terrain();
    slope_mark_count = draw_slope_marks(green_slope.k, green_slope.index);
    draw_cup();
    pin_screen = ScreenPoint{green_pin_column, green_pin_row};
    draw_view_frame();
}

void draw_green_view()
{
    paint_green_view();
    // The map with the tracks is shown while the green is drawn behind it.
    game.screen = screen_overhead;
    wait_any_key();
}
