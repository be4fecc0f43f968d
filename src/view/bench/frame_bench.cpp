// CPU work of one frame without OpenGL: the view, its layout, and tessellation.
#include <benchmark/benchmark.h>

#include "toolkit/context.hpp"
#include "view/spinner_view.hpp"

namespace {

void ignore_repaint(void*, const toolkit::RepaintRequest&) {}

void BM_Frame(benchmark::State& state) {
    toolkit::Context ctx;
    ctx.set_repaint_callback(ignore_repaint, nullptr);
    toolkit::RawInput input;
    input.screen_rect = toolkit::Rect{{0, 0}, {800, 600}};
    input.scale_factor = 1.0f;
    input.system_theme = toolkit::Theme::dark;
    double t = 1.0;
    for (auto _ : state) {
        input.time = t;
        t += 1.0 / 60.0;
        const toolkit::FullOutput out = ctx.run(input, view::show);
        benchmark::DoNotOptimize(ctx.tessellate(out).indices.data());
    }
}
BENCHMARK(BM_Frame);

}  // namespace

BENCHMARK_MAIN();
