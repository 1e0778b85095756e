// How many holes a second the simulated golfer plays on one core: the
// eighteen holes of the built-in course, twenty balls a hole, each hole
// learnt once (its surface map measured) before its balls, as the course
// tool's play command does. Run from the build folder, or set GOLV_GAME_DIR
// to the folder holding tessary/.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "course/hole_loader.h"
#include "golfer/golfer.h"
#include "platform/files.h"

namespace {

constexpr int balls_a_hole = 20;

void BM_GolferHoles(benchmark::State& state)
{
    const auto kind = static_cast<int16_t>(state.range(0));
    golfer_start();
    const char* dir = std::getenv("GOLV_GAME_DIR");
    if (!files_set_game_dir(dir ? dir : "game")) {
        state.SkipWithError("no game directory (GOLV_GAME_DIR)");
        return;
    }
    int64_t holes = 0;
    int64_t strokes = 0;
    uint32_t ball = 0;
    for (auto _ : state) {
        for (int number = 1; number <= holes_per_game; ++number) {
            char name[hole_name_bytes];
            std::snprintf(name, sizeof name, "tessary.%d", number);
            game.game_over = 0;
            load_hole(name);
            if (game.game_over) {
                state.SkipWithError("the built course is missing");
                return;
            }
            golfer_learn_hole(4);
            for (int b = 0; b < balls_a_hole; ++b) {
                BallPlayed played{};
                golfer_play_ball(GolferSetup{kind, 0, 1, false}, ball++, &played);
                strokes += played.strokes;
                ++holes;
            }
        }
    }
    state.SetLabel(golfer_kind_name(kind));
    state.counters["holes"] = benchmark::Counter(static_cast<double>(holes), benchmark::Counter::kIsRate);
    state.counters["strokes_a_hole"] = static_cast<double>(strokes) / static_cast<double>(holes ? holes : 1);
}

} // namespace

BENCHMARK(BM_GolferHoles)->Arg(golfer_perfect)->Arg(golfer_good)->Arg(golfer_casual)->Unit(benchmark::kMillisecond);
