#pragma once
// The one EGL set-up of every window layer: the display, the configuration walk with the layer's
// own condition and the acceleration setting, the context with its one OpenGL ES retry, the
// window surface on a native window the layer made, its swap interval and partial frames, making
// them current, and the teardown. The layers add only their native calls (X11: the
// configuration's visual; Wayland: the wl_egl_window; Win32: the library and its HWND).
#include <functional>
#include <string>

#include "common/result.hpp"
#include "egl/egl_api.hpp"
#include "egl/egl_objects.hpp"
#include "egl/egl_partial_frames.hpp"
#include "runner/error.hpp"
#include "runner/window_layer.hpp"

namespace egl {

// An EGL platform of a window system: its enum and the two client extensions that name it.
struct Platform {
    Enum platform;
    const char* ext;
    const char* khr;
};

class Core {
  public:
    // `api` must be complete and outlive the core.
    explicit Core(const Api& api) : api_(api) {}
    // Nothing current, then the surface, then the context; the display is terminated where the
    // table has a `terminate`.
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // The layer's own condition on a configuration (X11: an ordinary 24-bit visual).
    using ConfigUsable = std::function<bool(Config)>;
    // Opens the display of `native`, through `platform`'s extension where the client extensions
    // name it (else, or without a platform, eglGetDisplay), and makes a context for the request:
    // desktop OpenGL on the first exact 8/8/8 configuration that `usable` (where given) accepts,
    // else, where any step of that fails, OpenGL ES 2.0 on such a configuration.
    // Errors, under "EGL: ": no display, or one that fails to initialise, is the no-OpenGL-driver
    // kind (without the hint: the layer adds it once it has tried everything); otherwise the
    // OpenGL kind where either attempt found a configuration, else no OpenGL configuration, with
    // the details of both attempts.
    common::Result<void, runner::Error> choose(const Platform* platform, void* native,
                                               const runner::GlRequest& request,
                                               const ConfigUsable& usable = {});
    // The window surface on the layer's native window: `platform_window` through
    // eglCreatePlatformWindowSurfaceEXT where the display came through the platform extension,
    // else `native` through eglCreateWindowSurface; made current with the context, with
    // `swap_interval` (a failure of which only costs pacing) and its partial frames chosen.
    // Errors are of the OpenGL kind.
    common::Result<void, runner::Error> attach(void* platform_window, NativeWindow native,
                                               Int swap_interval);

    common::Result<void, std::string> make_current();
    // A whole swap, for layers that present nothing in part.
    common::Result<void, std::string> swap_buffers();
    PartialFrames& partial_frames() { return partial_; }
    // Whether the display's driver can swap a changed rectangle alone (known once chosen).
    bool swaps_with_damage() const { return egl::swaps_with_damage(api_, display_); }

    // `attribute` of `config`, 0 where EGL cannot tell.
    Int attribute(Config config, Int attribute) const;
    void* proc_address(const char* name) const { return api_.get_proc_address(name); }
    Display display() const { return display_; }
    Config config() const { return config_; }

  private:
    common::Result<void, runner::Error> open(const Platform* platform, void* native);
    common::Result<void, runner::Error> attempt(Enum api, Int renderable,
                                                const Int* context_attributes,
                                                const runner::GlRequest& request,
                                                const ConfigUsable& usable);

    const Api& api_;
    Display display_ = no_display;
    bool platform_display_ = false;  // window surfaces then take the platform call
    Config config_ = nullptr;
    ContextObject context_;
    SurfaceObject surface_;
    PartialFrames partial_;
};

}  // namespace egl
