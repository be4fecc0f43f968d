/*
 * Holds one window's EGL state and builds it in a fixed order: `choose` sets the display and
 * configuration, `create_context` uses both, and `attach` needs all of these to make the surface
 * and bind it. After that, `make_current` can be called whenever drawing is about to start. Each
 * step returns its error at once and leaves what earlier steps stored for the destructor to
 * release.
 */
#include "freedesktop/egl_surface_core.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace freedesktop {

EglSurfaceCore::~EglSurfaceCore() {
    // Where `choose` never stored a display, no later step can have made anything to release.
    if (display_.display == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a surface or context that is still current, so both are released
    // from the thread first.
    eglMakeCurrent(display_.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    surface_.reset();
    context_.reset();
    // Workaround(Mesa): no eglTerminate, which would unload the driver; drivers keep exit
    // handlers and a few allocations of their own that must still find their code at exit.
}

common::Result<void, runner::Error> EglSurfaceCore::choose(const EglPlatform& platform,
                                                           void* native,
                                                           const runner::GlRequest& request,
                                                           const ConfigUsable& usable) {
    auto display = open_egl_display(platform.platform, platform.ext, platform.khr, native);
    if (!display) return common::Unexpected{std::move(display.error())};
    display_ = *display;
    auto configs = egl_configs(display_.display, request);
    if (!configs) return common::Unexpected{std::move(configs.error())};
    // `bits` runs parallel to `*configs`, one entry per handle in the same order, so that the
    // index from `exact_rgb8` picks the right handle below.
    std::vector<EglConfigBits> bits;
    bits.reserve(configs->size());
    for (EGLConfig config : *configs) {
        EglConfigBits b = egl_config_bits(display_.display, config);
        if (usable) b.usable = usable(display_.display, config);
        bits.push_back(b);
    }
    const std::optional<std::size_t> chosen = exact_rgb8(bits, request.hardware_acceleration);
    if (!chosen) return no_matching_config(request);
    config_ = (*configs)[*chosen];
    return {};
}

common::Result<void, runner::Error> EglSurfaceCore::create_context() {
    auto context = egl_context(display_.display, config_);
    if (!context) return common::Unexpected{std::move(context.error())};
    context_ = EglContextObject(display_.display, *context);
    return {};
}

common::Result<void, runner::Error> EglSurfaceCore::attach(void* platform_window,
                                                           EGLNativeWindowType native,
                                                           EGLint swap_interval) {
    auto surface = egl_window_surface(display_, config_, platform_window, native);
    if (!surface) return common::Unexpected{std::move(surface.error())};
    surface_ = EglSurfaceObject(display_.display, *surface);
    // The swap interval applies to the surface bound to the current context, so this has to
    // succeed before `eglSwapInterval` is called.
    if (auto current = make_current(); !current)
        return egl_error(runner::errors::not_made_current(current.error()));
    // Frames are then not paced by the display, which is all a failure here costs.
    (void)eglSwapInterval(display_.display, swap_interval);
    partial_.choose(display_.display, config_, surface_.get());
    return {};
}

common::Result<void, std::string> EglSurfaceCore::make_current() {
    // Skips the switch when both are already bound, as `eglMakeCurrent` can force a flush.
    // Comparing the draw surface is enough because the call below binds the same surface for
    // drawing and reading.
    if (eglGetCurrentContext() == context_.get() &&
        eglGetCurrentSurface(EGL_DRAW) == surface_.get())
        return {};
    if (!eglMakeCurrent(display_.display, surface_.get(), surface_.get(), context_.get()))
        return common::Unexpected{egl_failed("eglMakeCurrent")};
    return {};
}

}  // namespace freedesktop
