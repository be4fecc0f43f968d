// OpenGL through EGL on the X11 platform: the first choice, as it is the interface Mesa and the
// other current drivers serve best.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "freedesktop/egl_partial_frames.hpp"
#include "freedesktop/egl_setup.hpp"
#include "x11/gl_surface.hpp"

namespace x11 {

namespace {

struct ConfigVisual {
    Visual* visual = nullptr;  // null when the configuration names none the server knows
    int depth = 0;
};

ConfigVisual visual_of(Display* x_display, EGLDisplay display, EGLConfig config) {
    EGLint visual_id = 0;
    if (!eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visual_id)) return {};
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(visual_id);
    int n = 0;
    XVisualInfo* info = XGetVisualInfo(x_display, VisualIDMask, &wanted, &n);
    if (!info) return {};
    ConfigVisual found;
    if (n > 0) found = {info->visual, info->depth};
    XFree(info);
    return found;
}

class EglSurface final : public GlSurface {
  public:
    ~EglSurface() override {
        if (display_ == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        // Workaround(Mesa): no eglTerminate, which would unload the driver; drivers keep exit
        // handlers and a few allocations of their own that must still find their code at exit.
    }

    common::Result<void, runner::Error> choose(Display* x_display,
                                               const runner::GlRequest& request) {
        swap_interval_ = request.vsync ? 1 : 0;
        auto display = freedesktop::open_egl_display(EGL_PLATFORM_X11_EXT, "EGL_EXT_platform_x11",
                                                     "EGL_KHR_platform_x11", x_display);
        if (!display) return common::Unexpected{std::move(display.error())};
        display_ = display->display;
        platform_ = display->platform;
        auto configs = freedesktop::egl_configs(display_, request);
        if (!configs) return common::Unexpected{std::move(configs.error())};
        // Only a configuration whose visual is an ordinary opaque one will do: a 32-bit visual
        // would make the window see-through under a compositor.
        std::vector<freedesktop::EglConfigBits> bits;
        for (EGLConfig config : *configs) {
            freedesktop::EglConfigBits b = freedesktop::egl_config_bits(display_, config);
            b.usable = visual_of(x_display, display_, config).depth == 24;
            bits.push_back(b);
        }
        const std::optional<std::size_t> chosen = freedesktop::exact_rgb8(bits);
        if (!chosen) return freedesktop::no_matching_config(request);
        config_ = (*configs)[*chosen];
        const ConfigVisual visual = visual_of(x_display, display_, config_);
        visual_ = visual.visual;
        depth_ = visual.depth;
        return {};
    }

    bool presents_part() const override { return freedesktop::egl_swaps_with_damage(display_); }
    Visual* visual() const override { return visual_; }
    int depth() const override { return depth_; }

    common::Result<void, runner::Error> attach(::Window window) override {
        auto context = freedesktop::egl_context(display_, config_);
        if (!context) return common::Unexpected{std::move(context.error())};
        context_ = *context;
        auto surface =
            freedesktop::egl_window_surface({display_, platform_}, config_, &window, window);
        if (!surface) return common::Unexpected{std::move(surface.error())};
        surface_ = *surface;
        if (auto current = make_current(); !current)
            return freedesktop::egl_error(runner::ErrorKind::opengl, current.error());
        // Frames are then not paced by the display, which is all a failure here costs.
        (void)eglSwapInterval(display_, swap_interval_);
        partial_.choose(display_, config_, surface_);
        return {};
    }

    common::Result<void, std::string> make_current() override {
        if (eglGetCurrentContext() == context_ && eglGetCurrentSurface(EGL_DRAW) == surface_)
            return {};
        if (!eglMakeCurrent(display_, surface_, surface_, context_))
            return common::Unexpected{freedesktop::egl_failed("eglMakeCurrent")};
        return {};
    }

    int buffer_age(runner::PixelSize) override { return partial_.buffer_age(); }

    common::Result<void, std::string> swap_buffers(const toolkit::PixelRect& changed,
                                                   runner::PixelSize surface) override {
        return partial_.swap(changed, surface);
    }

    void* proc_address(const char* name) const override {
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    }

    const char* interface_name() const override { return "EGL"; }

  private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLint swap_interval_ = 1;  // 0 where the rendering settings turn vertical sync off
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    bool platform_ = false;
    freedesktop::EglPartialFrames partial_;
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
