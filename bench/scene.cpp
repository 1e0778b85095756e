// How long one redraw of the 3-D view takes, from the tee of every hole of
// the built-in course with palms and with pines (or from a made-up hole of
// the same size when the course is not built). Run from the build folder, or
// set GOLV_GAME_DIR to the folder holding tessary/.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game_setup.h"

#include "core/game_state.h"
#include "course/hole_loader.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/test_host.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/hole_view.h"
#include "scene/wind.h"
#include "shot/meter.h"

namespace {

bool course_found;

// A hole like the course's: a rough, a fairway of 40 corners, a green, a
// few bunkers and 160 trees in two lines.
void made_up_hole()
{
    clear_hole_model();
    hole.tee = HolePoint{0, 0};
    hole.pin = HolePoint{300, 4800};
    auto polygon = [](int corners, double cx, double cy, double rx, double ry, uint8_t colour) {
        int header = hole.slot_count;
        hole.polygon_slots[header] = PolygonSlot{static_cast<int16_t>(corners), colour};
        for (int i = 0; i < corners; ++i) {
            double a = 6.283185307179586 * i / corners;
            hole.polygon_slots[header + 1 + i] = PolygonSlot{static_cast<int16_t>(cx + rx * std::cos(a)),
                                                             static_cast<int16_t>(cy + ry * std::sin(a))};
        }
        hole.slot_count = static_cast<int16_t>(header + 1 + corners);
        ++hole.polygon_count;
    };
    polygon(8, 150, 2400, 900, 3000, 6);
    polygon(40, 150, 2500, 400, 2500, 2);
    polygon(24, 300, 4800, 180, 200, 10);
    for (int b = 0; b < 4; ++b)
        polygon(16, -200 + 150 * b, 1500 + 900 * b, 80, 120, 15);
    for (int t = 0; t < 80; ++t) {
        hole.trees[hole.tree_count++] =
            HolePoint{static_cast<int16_t>(-600 - (t % 3) * 40), static_cast<int16_t>(60 * t)};
        hole.trees[hole.tree_count++] =
            HolePoint{static_cast<int16_t>(800 + (t % 3) * 40), static_cast<int16_t>(60 * t)};
    }
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    course_found = prepare_bench_game(WindState{0.6f, 0.8f, 0.5f}) != 0;
}

void set_hole(int number)
{
    if (course_found) {
        char name[hole_name_bytes];
        std::snprintf(name, sizeof name, "tessary.%d", number);
        load_hole(name);
    } else {
        made_up_hole();
    }
    game.ball = hole.tee;
    game.aim = hole.pin;
    setup_camera();
}

void hole_view(benchmark::State& state, int16_t tree_kind)
{
    prepare();
    set_hole(static_cast<int>(state.range(0)));
    game.tree_kind = tree_kind;
    for (auto _ : state) {
        draw_hole_view();
        benchmark::ClobberMemory();
    }
    state.SetLabel(course_found ? "tessary" : "made-up hole");
    state.counters["trees"] = tree_slot_count;
    state.counters["polygons"] = hole.polygon_count;
}

void BM_HoleView(benchmark::State& state, int16_t tree_kind)
{
    hole_view(state, tree_kind);
}

} // namespace

BENCHMARK_CAPTURE(BM_HoleView, palm, int16_t{0})
    ->DenseRange(1, 18)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_HoleView, pine, int16_t{1})
    ->DenseRange(1, 18)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
