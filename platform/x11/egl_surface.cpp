// OpenGL through EGL on the X11 platform: the first choice, as it is the interface Mesa and the
// other current drivers serve best.
#include <X11/Xutil.h>

#include <memory>
#include <string>
#include <utility>

#include "egl/egl_core.hpp"
#include "egl/egl_linked_api.hpp"
#include "x11/gl_surface.hpp"
#include "x11/x_resources.hpp"

namespace x11 {

namespace {

struct ConfigVisual {
    Visual* visual = nullptr;  // null when the configuration names none the server knows
    int depth = 0;
};

ConfigVisual visual_of(Display* x_display, const egl::Core& core, egl::Config config) {
    const egl::Int visual_id = core.attribute(config, egl::native_visual_id);
    if (visual_id == 0) return {};
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(visual_id);
    int n = 0;
    const XMemory<XVisualInfo> info(XGetVisualInfo(x_display, VisualIDMask, &wanted, &n));
    if (!info || n <= 0) return {};
    return {info->visual, info->depth};
}

class EglSurface final : public GlSurface {
  public:
    common::Result<void, runner::Error> choose(Display* x_display,
                                               const runner::GlRequest& request) {
        swap_interval_ = request.vsync ? 1 : 0;
        // Only a configuration whose visual is an ordinary opaque one will do: a 32-bit visual
        // would make the window see-through under a compositor.
        const auto opaque_visual = [this, x_display](egl::Config config) {
            return visual_of(x_display, core_, config).depth == 24;
        };
        const egl::Platform x11{egl::platform_x11, "EGL_EXT_platform_x11", "EGL_KHR_platform_x11"};
        if (auto chosen = core_.choose(&x11, x_display, request, opaque_visual); !chosen)
            return chosen;
        const ConfigVisual visual = visual_of(x_display, core_, core_.config());
        visual_ = visual.visual;
        depth_ = visual.depth;
        return {};
    }

    bool presents_part() const override { return core_.swaps_with_damage(); }
    Visual* visual() const override { return visual_; }
    int depth() const override { return depth_; }

    common::Result<void, runner::Error> attach(::Window window) override {
        return core_.attach(&window, window, swap_interval_);
    }

    common::Result<void, std::string> make_current() override { return core_.make_current(); }

    int buffer_age() override { return core_.partial_frames().buffer_age(); }

    common::Result<void, std::string> swap_buffers(const toolkit::PixelRect& changed,
                                                   runner::PixelSize surface) override {
        return core_.partial_frames().swap(changed, surface);
    }

    void* proc_address(const char* name) const override { return core_.proc_address(name); }

    const char* interface_name() const override { return "EGL"; }

  private:
    egl::Core core_{egl::linked_api()};
    egl::Int swap_interval_ = 1;  // 0 where the rendering settings turn vertical sync off
    Visual* visual_ = nullptr;
    int depth_ = 0;
};

}  // namespace

GlConfigResult choose_egl_config(Display* display, const runner::GlRequest& request) {
    auto surface = std::make_unique<EglSurface>();
    if (auto chosen = surface->choose(display, request); !chosen)
        return common::Unexpected{std::move(chosen.error())};
    return GlConfigResult{std::unique_ptr<GlSurface>(std::move(surface))};
}

}  // namespace x11
