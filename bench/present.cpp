// What showing a frame costs the windowed host: decoding the shown page's
// four planes into true-colour pixels (written straight into the window's
// texture), and the per-tick check whether anything changed.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "display/shown_page.h"
#include "display/video.h"
#include "platform/palette.h"

namespace {

void fill_pattern()
{
    video_init();
    uint32_t x = 12345;
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 65536; ++i) {
            x = x * 1103515245u + 12345u;
            video.planes[p][i] = static_cast<uint8_t>(x >> 16);
        }
}

void BM_Present(benchmark::State& state)
{
    fill_pattern();
    static uint32_t pixels[screen_width * screen_height];
    for (auto _ : state) {
        decode_shown_page(pixels, screen_width, ega_palette_argb.colour);
        benchmark::DoNotOptimize(pixels[12345]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);

// The common case: nothing changed since the last tick.
void BM_ChangeCheckUnchanged(benchmark::State& state)
{
    fill_pattern();
    shown_page_changed();
    for (auto _ : state)
        benchmark::DoNotOptimize(shown_page_changed());
}
BENCHMARK(BM_ChangeCheckUnchanged)->Unit(benchmark::kMicrosecond);

// A page flip every tick: the check finds it at once and copies the page.
void BM_ChangeCheckFlipping(benchmark::State& state)
{
    fill_pattern();
    for (auto _ : state) {
        video.display_start = video.display_start ? 0 : page1_offset;
        benchmark::DoNotOptimize(shown_page_changed());
    }
}
BENCHMARK(BM_ChangeCheckFlipping)->Unit(benchmark::kMicrosecond);

} // namespace
