#pragma once
// One real frame of the program's view, as the runner would build it, turned into meshes.
#include <cstdint>

#include "toolkit/context.hpp"
#include "view/spinner_view.hpp"

namespace renderer::testing {

struct FrameSetup {
    std::uint32_t width_px = 800;
    std::uint32_t height_px = 600;
    float scale = 1.0f;  // the window's DPI / 96
    float zoom = 1.0f;
    toolkit::Theme theme = toolkit::Theme::dark;
    double time = 0.0;
};

// A zoom other than 1.0 is asked for in a first frame and in force from the second, as the
// keyboard zoom would do it. The meshes stay valid until `ctx`'s next frame.
inline const toolkit::Meshes& view_frame(toolkit::Context& ctx, const FrameSetup& f) {
    toolkit::RawInput input;
    input.scale_factor = f.scale;
    input.system_theme = f.theme;
    input.time = f.time;
    input.screen_size = toolkit::ScreenSize{f.width_px, f.height_px};
    if (f.zoom != ctx.zoom_factor()) {
        (void)ctx.run(input, [](toolkit::Context& c) { view::show(c); });
        ctx.request_zoom_factor(f.zoom);
    }
    const toolkit::FullOutput out = ctx.run(input, [](toolkit::Context& c) { view::show(c); });
    return ctx.tessellate(out);
}

}  // namespace renderer::testing
