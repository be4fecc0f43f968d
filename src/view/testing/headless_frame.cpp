/*
 * Runs the view on one input, twice when the zoom must change, and tessellates only the last run's
 * shapes into the caller's meshes.
 */
#include "view/testing/headless_frame.hpp"

#include "toolkit/tessellator.hpp"
#include "view/spinner_view.hpp"

namespace view::testing {

const toolkit::Meshes& view_frame(toolkit::Context& ctx, toolkit::Meshes& meshes,
                                  const FrameSetup& setup) {
    toolkit::RawInput input;
    input.scale_factor = setup.scale;
    input.system_theme = setup.theme;
    input.time = setup.time;
    input.screen_size = toolkit::ScreenSize{setup.width_px, setup.height_px};
    if (setup.zoom != ctx.zoom_factor()) {
        (void)ctx.run(input, show);
        // Asked for after a run, so the next one rescales an existing content rectangle.
        ctx.request_zoom_factor(setup.zoom);
    }
    const toolkit::FullOutput out = ctx.run(input, show);
    // Zoom 1.5 at scale 1 tessellates at 1.5 pixels per point.
    toolkit::tessellate(*out.shapes, out.pixels_per_point, meshes);
    return meshes;
}

}  // namespace view::testing
