#pragma once
// One frame of the view as the runner builds it, without a window or OpenGL: the window's pixel
// size, scale and theme become the toolkit's input, the view describes the frame, and the
// tessellator turns it into meshes. Shared by the view's render tests, benchmarks and tools.
#include <cstdint>

#include "toolkit/context.hpp"
#include "toolkit/mesh.hpp"

namespace view::testing {

struct FrameSetup {
    std::uint32_t width_px = 800;
    std::uint32_t height_px = 600;
    float scale = 1.0f;  // the window's DPI / 96
    float zoom = 1.0f;
    toolkit::Theme theme = toolkit::Theme::dark;
    double time = 0.0;
};

// A zoom other than the one in force in `ctx` is asked for in a first frame and is in force from
// the second, as the keyboard zoom does it. Returns `meshes`, filled with the frame's triangles.
const toolkit::Meshes& view_frame(toolkit::Context& ctx, toolkit::Meshes& meshes,
                                  const FrameSetup& setup);

}  // namespace view::testing
