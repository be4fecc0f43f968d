// Clear + paint + glFinish of one 800 x 600 frame of the view on llvmpipe: as the tessellator hands
// it over (the panel as a solid rectangle, drawn by a scissored clear), and with that rectangle
// turned into two shaded triangles, which is what the clear saves; and the same frame redrawn only
// inside the spinner's square, as a frame that only turns the spinner is. A whole frame at
// 3840 x 2160 is the case that the software rasteriser's threads pay off for: run it with
// LP_NUM_THREADS unset and set to 0 to see what one thread costs there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "renderer/headless/headless_gl.hpp"
#include "renderer/mesh_painter.hpp"
#include "view/testing/headless_frame.hpp"

namespace {

using renderer::headless::HeadlessGl;

constexpr std::uint32_t width = 800;
constexpr std::uint32_t height = 600;

toolkit::Meshes view_meshes(std::uint32_t w = width, std::uint32_t h = height) {
    toolkit::Context ctx;
    view::testing::FrameSetup setup;
    setup.width_px = w;
    setup.height_px = h;
    setup.time = 1.57;
    toolkit::Meshes meshes;
    view::testing::view_frame(ctx, meshes, setup);
    return meshes;
}

// The same frame with every solid rectangle drawn as two triangles instead.
toolkit::Meshes without_solid_rects(toolkit::Meshes m) {
    for (toolkit::DrawCommand& cmd : m.commands) {
        if (cmd.kind != toolkit::DrawCommand::Kind::solid_rect) continue;
        const toolkit::SolidPixelRect r = cmd.solid;
        const float ppp = m.pixels_per_point;
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        const float x0 = r.x0 / ppp, y0 = r.y0 / ppp, x1 = r.x1 / ppp, y1 = r.y1 / ppp;
        m.vertices.push_back({{x0, y0}, r.color});
        m.vertices.push_back({{x1, y0}, r.color});
        m.vertices.push_back({{x1, y1}, r.color});
        m.vertices.push_back({{x0, y1}, r.color});
        cmd.kind = toolkit::DrawCommand::Kind::triangles;
        cmd.clip = toolkit::Rect::everything();
        cmd.first_index = static_cast<std::uint32_t>(m.indices.size());
        cmd.index_count = 6;
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

void paint_frames(benchmark::State& state, const toolkit::Meshes& meshes,
                  const toolkit::PixelRect& only = toolkit::PixelRect::everything(),
                  std::uint32_t w = width, std::uint32_t h = height) {
    auto gl = HeadlessGl::create(renderer::headless::Api::desktop, w, h);
    if (!gl) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    auto painter = renderer::MeshPainter::create(&HeadlessGl::load, gl->get());
    if (!painter) {
        state.SkipWithError(painter.error().c_str());
        return;
    }
    using Finish = void (*)();
    const auto finish = reinterpret_cast<Finish>(HeadlessGl::load("glFinish", nullptr));
    for (auto _ : state) {
        (*painter)->clear(toolkit::default_clear_color(), w, h, only);
        (*painter)->paint(meshes, w, h, only);
        finish();
    }
    (*painter)->destroy();
}

void BM_ViewFrame(benchmark::State& state) {
    paint_frames(state, view_meshes());
}
void BM_ViewFrameShadedPanel(benchmark::State& state) {
    paint_frames(state, without_solid_rects(view_meshes()));
}
void BM_ViewFrameSpinnerSquareOnly(benchmark::State& state) {
    paint_frames(state, view_meshes(), {348, 248, 452, 352});
}
void BM_ViewFrame4K(benchmark::State& state) {
    paint_frames(state, view_meshes(3840, 2160), toolkit::PixelRect::everything(), 3840, 2160);
}

BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewFrameSpinnerSquareOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewFrameShadedPanel)->Unit(benchmark::kMicrosecond);
// Wall time: the rasteriser's threads work beside the one measured.
BENCHMARK(BM_ViewFrame4K)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
