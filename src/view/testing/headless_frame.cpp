/*
 * Fills a fresh input from the setup and runs the view once, or twice when the zoom differs. The
 * first run's output is then dropped, and only the last is tessellated.
 */
#include "view/testing/headless_frame.hpp"

#include "view/spinner_view.hpp"

namespace view::testing {

const toolkit::Meshes& view_frame(toolkit::Context& ctx, const FrameSetup& setup) {
    toolkit::RawInput input;
    input.scale_factor = setup.scale;
    input.system_theme = setup.theme;
    input.time = setup.time;
    input.screen_size = toolkit::ScreenSize{setup.width_px, setup.height_px};
    if (setup.zoom != ctx.zoom_factor()) {
        (void)ctx.run(input, show);
        ctx.request_zoom_factor(setup.zoom);
    }
    const toolkit::FullOutput out = ctx.run(input, show);
    return ctx.tessellate(out);
}

}  // namespace view::testing
