#pragma once
// The window's OpenGL context and drawing surface, whichever interface (EGL or GLX) made them.
//
// Setting one up takes two steps because X11 fixes a window's visual when the window is created:
// choose a configuration (which names the visual the window must use), then, once the window
// exists, create the context and the surface on it, make them current and set the swap interval.
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "common/result.hpp"
#include "runner/error.hpp"
#include "runner/window_layer.hpp"
#include "toolkit/damage.hpp"

namespace x11 {

class GlSurface {
  public:
    virtual ~GlSurface() = default;  // releases the surface, then the context

    // Whether the interface, as the display offers it, can present a changed rectangle alone
    // (known once a configuration is chosen).
    virtual bool presents_part() const = 0;
    // The visual and depth the window must be created with.
    virtual Visual* visual() const = 0;
    virtual int depth() const = 0;
    // Context (EGL made it with the configuration already; both retry once as OpenGL ES),
    // surface on the window of `size` pixels, make-current, swap interval 1 (a failure of the
    // last is ignored). Errors are of the OpenGL kind.
    virtual common::Result<void, runner::Error> attach(::Window window, runner::PixelSize size) = 0;

    virtual common::Result<void, std::string> make_current() = 0;
    // How many presents ago the picture in the back buffer was current (1: the last frame's);
    // 0 when unknown. With the context current, before drawing a frame.
    virtual int buffer_age() = 0;
    // The window's size has changed; called where the change arrives, before a frame is drawn at
    // the new size. Surfaces that follow the window by themselves do nothing.
    virtual void window_resized(runner::PixelSize size) { (void)size; }
    // The server dropped the window's pixels within `rect` (an Expose). The window names the
    // rectangle in the next present's `changed` too; a surface that presents only what differs
    // from what the server holds must send it whatever it holds.
    virtual void window_exposed(const toolkit::PixelRect& rect) { (void)rect; }
    // The server mapped or unmapped the window (its own MapNotify and UnmapNotify).
    virtual void window_mapped(bool mapped) { (void)mapped; }
    // later: nothing was presented (the server is behind, or the window's size changed since the
    // frame was drawn); the change is kept, and the next frame is to come without waiting.
    enum class Swap { presented, later };
    // Presents the back buffer. `changed` (top-left origin, within `surface`) is what differs from
    // the last present: an interface that can present only that does, the others present it all.
    // A partial present that fails is not tried again; the whole swap is then the answer.
    virtual common::Result<Swap, std::string> swap_buffers(const toolkit::PixelRect& changed,
                                                           runner::PixelSize surface) = 0;
    // A GL function by name, or null.
    virtual void* proc_address(const char* name) const = 0;
    // "EGL" or "GLX", for error details.
    virtual const char* interface_name() const = 0;
};

// Whether the X server lets this client render into its buffers directly (DRI3 or DRI2, over a
// local socket: a remote display may list them, but they cannot work over TCP). Without it (Xvfb,
// VNC servers, a remote display) either interface draws in software in this process and sends the
// pixels through the connection.
bool server_renders_directly(Display* display);

using GlConfigResult = common::Result<std::unique_ptr<GlSurface>, runner::Error>;

// A configuration for the request on `display`; errors are of the no-OpenGL-configuration kind.
// EGL presents by itself where the server `renders_directly`, else through ImagePresent.
GlConfigResult choose_egl_config(Display* display, const runner::GlRequest& request,
                                 bool renders_directly);
GlConfigResult choose_glx_config(Display* display, const runner::GlRequest& request);

}  // namespace x11
