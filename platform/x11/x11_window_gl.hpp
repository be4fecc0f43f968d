#pragma once
// The window and its OpenGL interface, made together (see x11_window_gl.cpp).
#include <X11/Xlib.h>

#include <memory>

#include "common/result.hpp"
#include "runner/error.hpp"
#include "runner/window_layer.hpp"
#include "x11/atoms.hpp"
#include "x11/window_hints.hpp"
#include "x11/x11_gl_surface.hpp"
#include "x11/x_resources.hpp"

namespace x11 {

// A window with its visual and the context and surface on it. The window is destroyed again if a
// later step fails.
struct GlWindow {
    // Declared so that they go in the order a failure needs: context and surface, window, colormap.
    XColormapResource colormap;
    XWindowResource window;
    std::unique_ptr<GlSurface> gl;
};

// EGL first; GLX when EGL cannot be set up at any step, or first where only GLX presents part of
// a frame. The window has the title, class, hints and protocols `attributes` ask for at
// `placement`. Errors: both interfaces' details, under the kind that says most (with the hint of
// what to install where a driver is missing).
common::Result<GlWindow, runner::Error> make_gl_window(Display* display, const Atoms& atoms,
                                                       const runner::WindowAttributes& attributes,
                                                       const Placement& placement);

}  // namespace x11
