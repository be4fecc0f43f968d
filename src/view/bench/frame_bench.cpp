// CPU work of one frame without OpenGL: the view, its layout, and tessellation.
#include <benchmark/benchmark.h>

#include "view_frames.hpp"

namespace {

void BM_Frame(benchmark::State& state) {
    ViewFrames frames;
    double t = 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frames.frame(t));
        t += 1.0 / 60.0;
    }
}
BENCHMARK(BM_Frame);

}  // namespace

BENCHMARK_MAIN();
