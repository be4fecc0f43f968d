#pragma once
// What an EGL window surface is on both Linux window systems: the display and the configuration
// chosen for the request, the context, the window surface on a native window the layer made, its
// swap interval and partial frames, making them current, and the teardown. The layers add only
// their native calls (X11: the configuration's visual; Wayland: the wl_egl_window).
#include <EGL/egl.h>

#include <functional>
#include <string>

#include "common/result.hpp"
#include "freedesktop/egl_objects.hpp"
#include "freedesktop/egl_partial_frames.hpp"
#include "freedesktop/egl_setup.hpp"
#include "runner/error.hpp"
#include "runner/window_layer.hpp"

namespace freedesktop {

// The EGL platform of a window system: its enum and the two client extensions that name it.
struct EglPlatform {
    EGLenum platform;
    const char* ext;
    const char* khr;
};

class EglSurfaceCore {
  public:
    EglSurfaceCore() = default;
    // Nothing current, then the surface, then the context.
    ~EglSurfaceCore();
    EglSurfaceCore(const EglSurfaceCore&) = delete;
    EglSurfaceCore& operator=(const EglSurfaceCore&) = delete;

    // The layer's own condition on a configuration (X11: an ordinary 24-bit visual).
    using ConfigUsable = std::function<bool(EGLDisplay, EGLConfig)>;
    // Opens the display of `native` and chooses the first exact 8/8/8 configuration for the
    // request that `usable` (where given) accepts. Errors as `open_egl_display`, `egl_configs`
    // and `no_matching_config` make them.
    common::Result<void, runner::Error> choose(const EglPlatform& platform, void* native,
                                               const runner::GlRequest& request,
                                               const ConfigUsable& usable = {});
    // The context on the chosen configuration, with its one OpenGL ES 2.0 retry.
    common::Result<void, runner::Error> create_context();
    // The window surface on the layer's native window (see `egl_window_surface`), made current
    // with the context, with `swap_interval` (a failure of which only costs pacing) and its
    // partial frames chosen. Errors are of the OpenGL kind.
    common::Result<void, runner::Error> attach(void* platform_window, EGLNativeWindowType native,
                                               EGLint swap_interval);

    common::Result<void, std::string> make_current();

    EGLDisplay display() const { return display_.display; }
    EGLConfig config() const { return config_; }
    EglPartialFrames& partial_frames() { return partial_; }

  private:
    EglDisplay display_;
    EGLConfig config_ = nullptr;
    EglContextObject context_;
    EglSurfaceObject surface_;
    EglPartialFrames partial_;
};

}  // namespace freedesktop
