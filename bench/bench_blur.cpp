// The two shadow-mask blurs on a soft-edged ellipse mask, at the blur settings
// of the small blur (3, 10, 25) and of the large one (26, 60, 100), on grids
// of 1000 x 750 and 4000 x 3000. Each iteration blurs a fresh copy of the
// mask; the copying is not timed.
#include <benchmark/benchmark.h>

#include <cstring>

#include "blur.h"
#include "pixel_grid.h"
#include "soft_shape.h"

namespace {

int16_t keepGoing(void)
{
    return 1;
}

void blurMask(benchmark::State &state)
{
    const int width = (int)state.range(0), height = (int)state.range(1), setting = (int)state.range(2);
    const std::vector<uint8_t> mask = softshape::ellipse(width, height);
    PixelGrid *grid = nullptr;
    if (MakeGrid((int16_t)width, (int16_t)height, 1, &grid) != 0) {
        state.SkipWithError("no memory for the grid");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = 0; y < height; y++)
            memcpy(grid->rows[y], &mask[(size_t)y * width], width);
        state.ResumeTiming();
        Fixed16 r = (setting + 1) * 65536;
        int16_t status = setting <= 25 ? SmallBlur(grid, r, keepGoing) : LargeBlur(grid, r, keepGoing);
        if (status != blurDone)
            state.SkipWithError("the blur failed");
        benchmark::DoNotOptimize(grid->rows[height / 2][width / 2]);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    FreeGrid(grid);
}

void sizesAndSettings(benchmark::internal::Benchmark *b, std::initializer_list<int> settings)
{
    for (auto size : {std::pair{1000, 750}, std::pair{4000, 3000}})
        for (int setting : settings)
            b->Args({size.first, size.second, setting});
    b->ArgNames({"w", "h", "setting"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_SmallBlur(benchmark::State &state)
{
    blurMask(state);
}
BENCHMARK(BM_SmallBlur)->Apply([](benchmark::internal::Benchmark *b) { sizesAndSettings(b, {3, 10, 25}); });

void BM_LargeBlur(benchmark::State &state)
{
    blurMask(state);
}
BENCHMARK(BM_LargeBlur)->Apply([](benchmark::internal::Benchmark *b) { sizesAndSettings(b, {26, 60, 100}); });

} // namespace

BENCHMARK_MAIN();
