#pragma once
// OpenGL on a Wayland surface through EGL's Wayland platform and a wl_egl_window: the context
// (OpenGL, with one retry as OpenGL ES 2.0), the window surface and its swaps.
#include <memory>
#include <string>

#include "common/result.hpp"
#include "egl/egl_core.hpp"
#include "egl/egl_linked_api.hpp"
#include "runner/error.hpp"
#include "runner/window_layer.hpp"
#include "wayland/proxy.hpp"
#include "wayland/shm_present.hpp"

struct wl_display;
struct wl_shm;
struct wl_surface;
struct wl_egl_window;

namespace wayland {

class EglSurface {
  public:
    // A context for the request on `display`, and a window surface of `size` pixels on
    // `surface`, current, with swap interval 0: the layer paces frames by the compositor's
    // frame callbacks, and a swap that waited for one would hang the loop while the window is
    // hidden. Where the driver cannot present a part of a frame and `shm` is there, frames are
    // drawn off-screen and presented through buffers of the program's own (ShmPresent).
    // Errors: display, configuration → no OpenGL configuration; context, surface,
    // make-current → OpenGL; the details name the call and EGL's error code.
    static common::Result<std::unique_ptr<EglSurface>, runner::Error> create(
        wl_display* display, wl_surface* surface, wl_shm* shm, runner::PixelSize size,
        const runner::GlRequest& request);
    ~EglSurface();  // the off-screen picture, the surface, the context, then the wl_egl_window
    EglSurface(const EglSurface&) = delete;
    EglSurface& operator=(const EglSurface&) = delete;

    common::Result<void, std::string> make_current();
    // The buffers the next swap attaches have this size.
    void resize(runner::PixelSize size);
    // How many swaps ago the back buffer's picture was current; 0 when unknown.
    int buffer_age() { return shm_ ? shm_->buffer_age() : core_.partial_frames().buffer_age(); }
    // later: nothing was committed (no buffer free in time, or a size change since drawing),
    // so the frame is to be drawn again.
    enum class Swap { presented, later };
    // Attaches the back buffer and commits the surface, naming `changed` (top-left origin) as
    // the damage where the driver takes it.
    common::Result<Swap, std::string> swap_buffers(const toolkit::PixelRect& changed);
    void* proc_address(const char* name) const;

  private:
    EglSurface() = default;

    // Declared in the order they are made: each goes before what it was made on.
    Proxy<wl_egl_window> window_;
    egl::Core core_{egl::linked_api()};
    runner::PixelSize size_;
    std::unique_ptr<ShmPresent>
        shm_;  // null: EGL presents; made and freed with the context current
};

}  // namespace wayland
