#pragma once
// The EGL steps that do not depend on the window system, for the X11 and Wayland layers: the
// display through the platform extension (or the legacy call), the configuration asked for, the
// walk for an exact 8/8/8 one, the context with its one OpenGL ES retry, the window surface and
// the error details. Each layer keeps its native-window calls.
#include <EGL/egl.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "runner/error_catalogue.hpp"
#include "runner/window_layer.hpp"

namespace freedesktop {

// "call: EGL_BAD_…" from eglGetError, or "call failed" where the call set no error (as when no
// vendor library serves the display).
std::string egl_failed(const char* call);

// `error` with details that say EGL did it.
common::Unexpected<runner::Error> egl_error(runner::Error error);

struct EglDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool platform = false;  // through EGL_EXT_platform_base: window surfaces take the platform call
};

// The display of `native` on `platform` (EGL_PLATFORM_X11_EXT, …), named by the client extensions
// `ext` or `khr`, else eglGetDisplay; initialised, with the OpenGL API bound. No display, or one
// that fails to initialise, is the no-OpenGL-driver kind (without the hint: the layer adds it
// once it has tried everything); a failure to bind the API is no OpenGL configuration.
common::Result<EglDisplay, runner::Error> open_egl_display(EGLenum platform, const char* ext,
                                                           const char* khr, void* native);

// The window configurations for the request (RGB at least 8 bits each, its depth, stencil and
// samples), in EGL's order, at most 64.
common::Result<std::vector<EGLConfig>, runner::Error> egl_configs(EGLDisplay display,
                                                                  const runner::GlRequest& request);

// What the walk reads of one configuration; `usable` is the layer's own condition (X11: an
// ordinary 24-bit visual); `slow` is EGL_CONFIG_CAVEAT's EGL_SLOW_CONFIG (a software renderer).
struct EglConfigBits {
    int red = 0, green = 0, blue = 0, alpha = 0;
    bool usable = true;
    bool slow = false;
};
EglConfigBits egl_config_bits(EGLDisplay display, EGLConfig config);

// Mesa lists a 10-bit configuration before the 8-bit ones, and one with alpha would make the
// window see-through under a compositor: the first usable one with exactly 8 bits of red, green
// and blue and none of alpha, else the first usable 8/8/8/8; none otherwise. Within each pass of
// the hardware-acceleration setting (runner/acceleration_passes.hpp), so the default changes
// nothing.
std::optional<std::size_t> exact_rgb8(
    std::span<const EglConfigBits> configs,
    runner::HardwareAcceleration acceleration = runner::HardwareAcceleration::preferred);

// The "no configuration matches" error naming the request.
common::Unexpected<runner::Error> no_matching_config(const runner::GlRequest& request);

// An OpenGL context on `config`, or, where that fails and the configuration serves it, OpenGL ES
// 2.0. Errors are of the OpenGL kind and name both attempts.
common::Result<EGLContext, runner::Error> egl_context(EGLDisplay display, EGLConfig config);

// The window surface: `platform_window` through eglCreatePlatformWindowSurfaceEXT where the
// display came through the platform extension, else `native` through eglCreateWindowSurface.
common::Result<EGLSurface, runner::Error> egl_window_surface(const EglDisplay& display,
                                                             EGLConfig config,
                                                             void* platform_window,
                                                             EGLNativeWindowType native);

}  // namespace freedesktop
