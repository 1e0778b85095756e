// Cost of the two pictures drawn from the whole hole: the preview at the
// start of every hole (with the surface map saved) and the green view
// (painted without its key wait).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/game_state.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/wind.h"

namespace {

void add_corner(int16_t x, int16_t y)
{
    hole.polygon_slots[hole.slot_count++] = PolygonSlot{x, y};
    HoleBounds& b = hole.bounds;
    if (x < b.min_x)
        b.min_x = x;
    if (x > b.max_x)
        b.max_x = x;
    if (y < b.min_y)
        b.min_y = y;
    if (y > b.max_y)
        b.max_y = y;
}

// An ellipse of n corners, turning the way the loader stores polygons.
void add_ellipse(int cx, int cy, int rx, int ry, int n, int16_t colour)
{
    hole.polygon_slots[hole.slot_count++] = PolygonSlot{static_cast<int16_t>(n), colour};
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * M_PI * i / n;
        add_corner(static_cast<int16_t>(cx + rx * std::cos(a)), static_cast<int16_t>(cy + ry * std::sin(a)));
    }
    ++hole.polygon_count;
}

// A par-4 of about 420 yards: rough, a fairway in pieces, bunkers, a pond,
// the green and its apron, and a hundred trees along both sides.
void build_hole()
{
    hole = HoleModel{};
    hole.bounds = HoleBounds{0, 0, 0, 0};
    hole.tee = HolePoint{600, 200};
    hole.pin = HolePoint{700, 5000};
    add_ellipse(600, 2700, 600, 2700, 48, 2);
    for (int i = 0; i < 5; ++i)
        add_ellipse(600 + 20 * i, 800 + 900 * i, 220, 500, 24, 10);
    add_ellipse(250, 2600, 120, 200, 16, 15);
    add_ellipse(950, 3900, 140, 160, 16, 15);
    add_ellipse(400, 3300, 200, 300, 20, 1);
    add_ellipse(700, 5000, 220, 260, 32, 2);
    add_ellipse(700, 5000, 170, 200, 32, 10);
    add_ellipse(880, 4850, 50, 60, 12, 15);
    for (int i = 0; i < 100; ++i) {
        int16_t x = static_cast<int16_t>(i % 2 ? 80 + (i * 37) % 120 : 1100 - (i * 53) % 120);
        int16_t y = static_cast<int16_t>(300 + 48 * i);
        hole.trees[hole.tree_count++] = HolePoint{x, y};
    }
}

void prepare()
{
    reset_game_state();
    video_init();
    build_glyph_table(&glyph_table);
    prepare_views();
    build_hole();
    game.player_count = 1;
    game.ball = HolePoint{700, 4900};
    game.aim = hole.pin;
    green_slope = GreenSlope{9, 4, -0.7794f, -0.45f};
}

void BM_HolePreview(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        draw_on_shown();
        draw_hole_preview();
    }
    benchmark::DoNotOptimize(video.planes[0][map_image]);
}
BENCHMARK(BM_HolePreview);

void BM_GreenView(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        paint_green_view();
        game.green_view = 0;
    }
    benchmark::DoNotOptimize(video.planes[0][0]);
}
BENCHMARK(BM_GreenView);

void BM_HoleMap(benchmark::State& state)
{
    prepare();
    draw_on_shown();
    draw_hole_preview();
    landing_point = HolePoint{650, 2500};
    game.players[0].strokes[0] = 3;
    const HolePoint rests[3] = {{600, 2600}, {650, 4400}, {700, 4980}};
    for (int i = 0; i < 3; ++i) {
        ScreenPoint m = to_map(rests[i].x, rests[i].y);
        game.players[0].track[i] = TrackPoint{m.x, m.y};
    }
    for (auto _ : state) {
        draw_on_hidden();
        draw_hole_map();
    }
    benchmark::DoNotOptimize(video.planes[0][0]);
}
BENCHMARK(BM_HoleMap);

} // namespace
