#pragma once
// One frame of the view at 800 x 600 pixels, as the runner would drive it, minus OpenGL: the view,
// its layout and the tessellation.
#include <cstddef>

#include "toolkit/context.hpp"
#include "view/spinner_view.hpp"

class ViewFrames {
  public:
    ViewFrames() {
        ctx_.set_repaint_callback([](void*, const toolkit::RepaintRequest&) {}, nullptr);
        input_.screen_size = toolkit::ScreenSize{800, 600};
        input_.scale_factor = 1.0f;
        input_.system_theme = toolkit::Theme::dark;
    }
    // Returns the frame's index count, so the work cannot be optimised away.
    std::size_t frame(double time) {
        input_.time = time;
        const toolkit::FullOutput out = ctx_.run(input_, view::show);
        return ctx_.tessellate(out).indices.size();
    }

  private:
    toolkit::Context ctx_;
    toolkit::RawInput input_;
};
