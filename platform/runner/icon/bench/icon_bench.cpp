// What making the window's icons costs: it happens once per run, inside one frame.
#include <benchmark/benchmark.h>

#include "runner/icon/embedded_icon.hpp"
#include "runner/icon/icon_image.hpp"
#include "runner/icon/lanczos_resize.hpp"
#include "runner/icon/png_codec.hpp"

namespace runner::icon {
namespace {

void BM_DecodeEmbeddedIcon(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_png(embedded_icon_png()));
}
BENCHMARK(BM_DecodeEmbeddedIcon)->Unit(benchmark::kMillisecond);

void BM_ResizeDefaultIcon(benchmark::State& state) {
    const Image& icon = default_icon();
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(resize_lanczos3(icon, side));
}
BENCHMARK(BM_ResizeDefaultIcon)->Arg(16)->Arg(32)->Arg(48)->Arg(256)->Unit(benchmark::kMillisecond);

// The runner's whole icon step: the big and the small icon at 100 % scale.
void BM_BigAndSmallPngIcons(benchmark::State& state) {
    (void)default_icon();
    for (auto _ : state) {
        benchmark::DoNotOptimize(png_icon_of_side(32));
        benchmark::DoNotOptimize(png_icon_of_side(16));
    }
}
BENCHMARK(BM_BigAndSmallPngIcons)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace runner::icon

BENCHMARK_MAIN();
