// Cost of the two drawing operations that dominate a frame: the polygon fill
// that paints the hole scene and the block fill that clears pages and boxes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "display/draw.h"
#include "display/video.h"

namespace {

void prepare()
{
    video_init();
    draw_on_hidden();
    clip_window = {0, 640, 0, 350};
}

// Pixels a polygon covers, counted once from the picture it leaves.
int64_t painted_pixels(const ScreenPoint* pts, int16_t count)
{
    prepare();
    fill_polygon(pts, count, 15);
    int64_t n = 0;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            n += page_pixel(page_state.draw_base, x, y) != 0;
    return n;
}

void run_polygon(benchmark::State& state, const ScreenPoint* pts, int16_t count, int64_t rows)
{
    const int64_t pixels = painted_pixels(pts, count);
    prepare();
    uint8_t colour = 1;
    for (auto _ : state) {
        fill_polygon(pts, count, colour);
        colour = static_cast<uint8_t>(colour % 15 + 1);
        benchmark::ClobberMemory();
    }
    state.counters["spans/s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
}

// A fairway seen in perspective: wide at the bottom of the view, narrowing to
// the horizon, with a dozen corners down each side.
void BM_PolygonLargeTerrain(benchmark::State& state)
{
    const ScreenPoint fairway[] = {
        {352, 40},  {300, 42},  {280, 50},  {250, 64},  {220, 82}, {190, 105}, {160, 132}, {130, 165},
        {105, 200}, {85, 240},  {70, 280},  {66, 320},  {64, 347}, {630, 347}, {620, 310}, {600, 270},
        {575, 230}, {545, 190}, {512, 150}, {478, 115}, {445, 87}, {415, 66},  {390, 52},  {370, 44},
    };
    run_polygon(state, fairway, static_cast<int16_t>(sizeof fairway / sizeof fairway[0]), 347 - 40 + 1);
}
BENCHMARK(BM_PolygonLargeTerrain);

// Small polygons: a bunker or a patch of rough far away, a few pixels across.
void BM_PolygonSmall(benchmark::State& state)
{
    const ScreenPoint patch[] = {{205, 100}, {196, 103}, {194, 108}, {199, 112}, {210, 112}, {214, 106}};
    run_polygon(state, patch, 6, 13);
}
BENCHMARK(BM_PolygonSmall);

void BM_PolygonTriangle(benchmark::State& state)
{
    const ScreenPoint tri[] = {{320, 100}, {280, 160}, {360, 160}};
    run_polygon(state, tri, 3, 61);
}
BENCHMARK(BM_PolygonTriangle);

// A whole page cleared with set/reset: one write per eight pixels.
void BM_FillBlockPageClear(benchmark::State& state)
{
    prepare();
    uint8_t colour = 0;
    for (auto _ : state) {
        set_fill_colour(colour);
        fill_block(draw_page_offset(), page_bytes, 0, 1);
        end_fill_colour();
        colour = static_cast<uint8_t>((colour + 1) & 15);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page_bytes);
}
BENCHMARK(BM_FillBlockPageClear);

// A box of 50 bytes by 38 rows, as the menus paint them.
void BM_FillBlockBox(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        set_fill_colour(4);
        fill_block(static_cast<uint16_t>(draw_page_offset() + 815), 50, 80, 38);
        end_fill_colour();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 50 * 38);
}
BENCHMARK(BM_FillBlockBox);

// The dithered backdrop: a latched copy of a pattern byte over every other row.
void BM_FillBlockLatchedCopy(benchmark::State& state)
{
    prepare();
    init_dither_source();
    for (auto _ : state) {
        video_read(dither_source);
        latched_copy_mode();
        fill_block(draw_page_offset(), 80, 160, 100);
        normal_write_mode();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 80 * 100);
}
BENCHMARK(BM_FillBlockLatchedCopy);

} // namespace
