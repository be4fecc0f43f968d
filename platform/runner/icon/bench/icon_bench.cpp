// What making the window's icons costs: it happens once per run, inside one frame.
#include <benchmark/benchmark.h>

#include "runner/icon/icon_image.hpp"

namespace runner::icon {
namespace {

// The runner's whole icon step at 100 % scale: both sides prebuilt, decoded.
void BM_BigAndSmallPrebuiltIcons(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(icon_of_side(32));
        benchmark::DoNotOptimize(icon_of_side(16));
    }
}
BENCHMARK(BM_BigAndSmallPrebuiltIcons)->Unit(benchmark::kMicrosecond);

// At 175 % (56 and 28) neither side is prebuilt: decoded and resized at run time.
void BM_BigAndSmallResizedIcons(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(icon_of_side(56));
        benchmark::DoNotOptimize(icon_of_side(28));
    }
}
BENCHMARK(BM_BigAndSmallResizedIcons)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace runner::icon

BENCHMARK_MAIN();
