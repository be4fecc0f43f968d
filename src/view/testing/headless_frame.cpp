#include "view/testing/headless_frame.hpp"

#include "view/spinner_view.hpp"

namespace view::testing {

const toolkit::Meshes& view_frame(toolkit::Context& ctx, const FrameSetup& setup) {
    toolkit::RawInput input;
    input.scale_factor = setup.scale;
    input.system_theme = setup.theme;
    input.time = setup.time;
    // The content rectangle in points, at the zoom in force when the frame begins.
    const auto content = [&](float zoom) {
        const float ppp = zoom * setup.scale;
        return toolkit::Rect{{0, 0}, {setup.width_px / ppp, setup.height_px / ppp}};
    };
    if (setup.zoom != ctx.zoom_factor()) {
        input.screen_rect = content(ctx.zoom_factor());
        (void)ctx.run(input, show);
        ctx.request_zoom_factor(setup.zoom);
    }
    input.screen_rect = content(ctx.zoom_factor());
    const toolkit::FullOutput out = ctx.run(input, show);
    return ctx.tessellate(out);
}

}  // namespace view::testing
