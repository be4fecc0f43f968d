// velomire-render-frame: renders one frame of the program's view without a window (Mesa through
// headless EGL and the program's own painter) and saves it as a PNG. For screenshots and for
// looking at a frame at any size, scale, zoom, theme and time.
#include <cstdio>
#include <string>
#include <vector>

#include "frame_options.hpp"
#include "png_writer.hpp"
#include "renderer/headless/headless_gl.hpp"
#include "renderer/mesh_painter.hpp"
#include "view/testing/headless_frame.hpp"

namespace {

constexpr const char* usage =
    "usage: velomire-render-frame [--size WxH] [--scale S] [--zoom Z] [--theme dark|light]\n"
    "                             [--time SECONDS] --out FILE.png\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "velomire-render-frame: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto options = render_frame::parse_options(args);
    if (!options) {
        std::fputs(usage, stderr);
        return fail(options.error());
    }
    const view::testing::FrameSetup& o = options->frame;

    auto gl = renderer::headless::HeadlessGl::create(renderer::headless::Api::desktop, o.width_px,
                                                     o.height_px);
    if (!gl) return fail("no headless OpenGL: " + gl.error());
    auto painter = renderer::MeshPainter::create(&renderer::headless::HeadlessGl::load, gl->get());
    if (!painter) return fail("painter: " + painter.error());

    toolkit::Context ctx;
    toolkit::Meshes frame_meshes;
    const toolkit::Meshes& meshes = view::testing::view_frame(ctx, frame_meshes, o);
    (*painter)->clear(toolkit::default_clear_color(), o.width_px, o.height_px);
    (*painter)->paint(meshes, o.width_px, o.height_px);
    const std::vector<std::uint8_t> pixels = (*gl)->read_pixels();
    (*painter)->destroy();

    if (!render_frame::write_png(options->out, o.width_px, o.height_px, pixels)) {
        return fail("cannot write " + options->out);
    }
    return 0;
}
