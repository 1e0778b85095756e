// One step of a flying ball as the flight animates it: the ball's point
// lifted into the view, the background under the last image put back, the
// tree test on the picture and the new image drawn, retrace wait included.
// The ball follows a straight full drive from the first tee of the built
// course (or of a plain fairway when the course is not built), over the view
// drawn from that tee.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game_setup.h"

#include "core/fixed16.h"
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
#include "shot/flight.h"

namespace {

constexpr int max_steps = 400;

struct FlightPoint {
    int16_t x, y, z; // across, ahead and height in the view frame
    int16_t size;
};

FlightPoint path[max_steps];
int path_steps;

void prepare(benchmark::State& state)
{
    bool course = prepare_bench_game(WindState{0.0f, 1.0f, 0.0f}) != 0;
    if (!course) {
        clear_hole_model();
        game.game_over = 0;
        hole.tee = HolePoint{0, 0};
        hole.pin = HolePoint{0, 4000};
    }
    state.SetLabel(course ? "tessary.1" : "no course");
    game.ball = hole.tee;
    game.aim = hole.pin;
    setup_camera();
    draw_hole_view();
    flip_pages();
    draw_on_shown();

    // The points of a full drive with the driver, no hook and no wind, worked
    // out as the flight does at the game's speed factor.
    const double R = speed_factor;
    const double V = 200.0; // the square root of 80 times an apex of 500
    const double u = 335 / R;
    const double g = static_cast<float>(20 / (R * R));
    const double vz = static_cast<float>(V / R);
    const int steps = static_cast<int>(R * V * 2 / 40);
    path_steps = 0;
    for (int i = 1; i < steps && path_steps < max_steps; ++i) {
        const int16_t X = 0;
        const int16_t Y = trunc16(120 + u * i);
        const int16_t Z = trunc16((vz - g * i) * i);
        const auto size = static_cast<int16_t>(sum16(sum16(X, Y), Z) >> 9);
        path[path_steps++] = FlightPoint{X, Y, Z, size};
    }
}

void BM_FlightStep(benchmark::State& state)
{
    prepare(state);
    in_water = 0;
    int i = 0;
    for (auto _ : state) {
        const FlightPoint& f = path[i];
        step_ball_image(project_lifted(f.x, f.y, f.z), f.size);
        i = i + 1 < path_steps ? i + 1 : 0;
        benchmark::ClobberMemory();
    }
    state.counters["steps"] = path_steps;
}
BENCHMARK(BM_FlightStep)->Unit(benchmark::kMicrosecond);

} // namespace
