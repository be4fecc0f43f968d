/*
 * Sets up OpenGL on a Wayland surface and puts finished frames on it by one of two routes. While
 * shm_ is set, frames are drawn off-screen and presented by it; once it is null, EGL swaps its own
 * buffers, and nothing here goes back. A frame runs make_current, drawing, then swap_buffers, with
 * size_ shared by all of them.
 */
#include "wayland/wayland_egl_surface.hpp"

#include <wayland-client.h>
#include <wayland-egl.h>

#include <utility>

#include "egl/egl_errors.hpp"
#include "egl/egl_linked_api.hpp"
#include "freedesktop/rasteriser_threads.hpp"
#include "runner/error_catalogue.hpp"

namespace wayland {

namespace {

// `user` is the address of core_ inside the heap-allocated EglSurface, so it stays valid when the
// owning pointer moves.
void* load_gl(const char* name, void* user) {
    return static_cast<const egl::Core*>(user)->proc_address(name);
}

}  // namespace

common::Result<std::unique_ptr<EglSurface>, runner::Error> EglSurface::create(
    wl_display* wl, wl_surface* surface, wl_shm* shm, runner::PixelSize size,
    const runner::GlRequest& request) {
    auto gl = std::unique_ptr<EglSurface>(new EglSurface());
    const freedesktop::RasteriserThreads threads;  // while EGL sets up its driver
    const egl::Platform wayland{egl::platform_wayland, "EGL_EXT_platform_wayland",
                                "EGL_KHR_platform_wayland"};
    if (auto chosen = gl->core_.choose(&wayland, wl, request); !chosen)
        return common::Unexpected{std::move(chosen.error())};

    gl->size_ = size;
    gl->window_.reset(
        wl_egl_window_create(surface, static_cast<int>(size.width), static_cast<int>(size.height)));
    if (!gl->window_) {
        return egl::error(runner::errors::surface_failed("wl_egl_window_create failed"));
    }
    if (auto attached = gl->core_.attach(gl->window_,
                                         reinterpret_cast<egl::NativeWindow>(gl->window_.get()), 0);
        !attached)
        return common::Unexpected{std::move(attached.error())};
    // A failure in here is not an error: shm_ ends up null and EGL presents whole frames.
    if (!gl->core_.partial_frames().presents_part()) {
        gl->shm_ = ShmPresent::create(wl, shm, surface, {&load_gl, &gl->core_});
        if (gl->shm_ && !gl->shm_->bind(size)) gl->shm_.reset();
    }
    return gl;
}

EglSurface::~EglSurface() = default;

common::Result<void, std::string> EglSurface::make_current() {
    // The context comes first, because binding or freeing the off-screen picture needs it current.
    if (auto current = core_.make_current(); !current) return current;
    // Frames go to the off-screen picture; where it cannot be made, to EGL's buffers from now on.
    if (shm_ && !shm_->bind(size_)) shm_.reset();
    return {};
}

void EglSurface::resize(runner::PixelSize size) {
    if (size == size_) return;
    size_ = size;
    // The off-screen picture is not touched here; the next make_current binds it at size_. A
    // resize between drawing and swap_buffers can therefore make that swap answer `later`.
    wl_egl_window_resize(window_, static_cast<int>(size.width), static_cast<int>(size.height), 0,
                         0);
}

common::Result<EglSurface::Swap, std::string> EglSurface::swap_buffers(
    const toolkit::PixelRect& changed) {
    if (shm_) {
        const ShmPresent::Outcome outcome = shm_->present(changed, size_);
        // No shared memory for a buffer: EGL's own present from the next frame on, drawn whole.
        // This frame is in the off-screen picture, which goes with it.
        if (outcome == ShmPresent::Outcome::failed) shm_.reset();
        // A failed present also answers `later`, not an error, so the caller redraws and that
        // frame goes through EGL.
        return outcome == ShmPresent::Outcome::presented ? Swap::presented : Swap::later;
    }
    if (auto swapped = core_.partial_frames().swap(changed, size_); !swapped)
        return common::Unexpected{std::move(swapped.error())};
    return Swap::presented;
}

void* EglSurface::proc_address(const char* name) const {
    return core_.proc_address(name);
}

}  // namespace wayland
