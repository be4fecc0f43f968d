// CPU work of one frame without OpenGL: the view, its layout, and tessellation.
#include <benchmark/benchmark.h>

#include "view/testing/headless_frame.hpp"

namespace {

void BM_Frame(benchmark::State& state) {
    toolkit::Context ctx;
    toolkit::Meshes frame_meshes;
    view::testing::FrameSetup setup;
    setup.time = 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            view::testing::view_frame(ctx, frame_meshes, setup).indices.size());
        setup.time += 1.0 / 60.0;
    }
}
BENCHMARK(BM_Frame);

}  // namespace

BENCHMARK_MAIN();
