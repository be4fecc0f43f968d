/*
 * Sets up EGL on a Wayland surface and presents frames in one of two ways: through EGL's own swap,
 * or, where that cannot present just a part, through shared-memory buffers fed from an off-screen
 * picture. For each frame make_current comes first, as it binds the target to draw into, and
 * swap_buffers follows. A new size from resize reaches the off-screen picture at the next
 * make_current. Once the shared-memory way fails it is dropped for good, and EGL's swap takes
 * over.
 */
#include "wayland/egl_surface.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <optional>
#include <utility>
#include <vector>

#include "freedesktop/egl_setup.hpp"
#include "freedesktop/rasteriser_threads.hpp"

namespace wayland {

namespace {

void* load_gl(const char* name, void*) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace

common::Result<std::unique_ptr<EglSurface>, runner::Error> EglSurface::create(
    wl_display* wl, wl_surface* surface, wl_shm* shm, runner::PixelSize size,
    const runner::GlRequest& request) {
    // Each handle is stored as soon as it exists, so an early return destroys gl and its
    // destructor releases what was made, skipping what is still null.
    auto gl = std::unique_ptr<EglSurface>(new EglSurface());
    const freedesktop::RasteriserThreads threads;  // while EGL sets up its driver
    auto display = freedesktop::open_egl_display(
        EGL_PLATFORM_WAYLAND_EXT, "EGL_EXT_platform_wayland", "EGL_KHR_platform_wayland", wl);
    if (!display) return common::Unexpected{std::move(display.error())};
    gl->display_ = display->display;

    auto configs = freedesktop::egl_configs(display->display, request);
    if (!configs) return common::Unexpected{std::move(configs.error())};
    std::vector<freedesktop::EglConfigBits> bits;
    for (EGLConfig config : *configs)
        bits.push_back(freedesktop::egl_config_bits(display->display, config));
    // The entries of bits are in the same order as configs, so an index found in one selects from
    // the other.
    const std::optional<std::size_t> chosen = freedesktop::exact_rgb8(bits);
    if (!chosen) return freedesktop::no_matching_config(request);
    EGLConfig config = (*configs)[*chosen];
    gl->config_ = config;

    auto context = freedesktop::egl_context(display->display, config);
    if (!context) return common::Unexpected{std::move(context.error())};
    gl->context_ = *context;

    gl->size_ = size;
    gl->window_ =
        wl_egl_window_create(surface, static_cast<int>(size.width), static_cast<int>(size.height));
    if (!gl->window_) {
        return freedesktop::egl_error(runner::ErrorKind::opengl, "wl_egl_window_create failed");
    }
    auto egl_surface = freedesktop::egl_window_surface(
        *display, config, gl->window_, reinterpret_cast<EGLNativeWindowType>(gl->window_));
    if (!egl_surface) return common::Unexpected{std::move(egl_surface.error())};
    gl->surface_ = *egl_surface;
    // The swap interval acts on the surface current on this thread, so this must come first. An
    // interval of 0 keeps swaps from waiting for the display.
    if (auto current = gl->make_current(); !current)
        return freedesktop::egl_error(runner::ErrorKind::opengl, current.error());
    (void)eglSwapInterval(display->display, 0);
    gl->partial_.choose(gl->display_, gl->config_, gl->surface_);
    if (!gl->partial_.presents_part()) {
        // If this gives null, or the first bind fails, shm_ stays empty and frames go through
        // EGL's swap.
        gl->shm_ = ShmPresent::create(wl, shm, surface, {&load_gl, nullptr});
        if (gl->shm_ && !gl->shm_->bind(size)) gl->shm_.reset();
    }
    return gl;
}

EglSurface::~EglSurface() {
    shm_.reset();  // its framebuffer and buffers while the context is current
    if (display_) {
        // EGL puts off destroying a surface or context that is still current, so both are unbound
        // first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_) eglDestroySurface(display_, surface_);
        if (context_) eglDestroyContext(display_, context_);
        // No eglTerminate: Mesa would unload its driver, whose exit handlers still need its code.
    }
    // The native window goes last, since the EGL surface was made on top of it.
    if (window_) wl_egl_window_destroy(window_);
}

common::Result<void, std::string> EglSurface::make_current() {
    // Switching is skipped when nothing changed. Checking the draw surface is enough, as this
    // method sets draw and read together.
    if (eglGetCurrentContext() != context_ || eglGetCurrentSurface(EGL_DRAW) != surface_) {
        if (!eglMakeCurrent(display_, surface_, surface_, context_))
            return common::Unexpected{freedesktop::egl_failed("eglMakeCurrent")};
    }
    // Frames go to the off-screen picture; where it cannot be made, to EGL's buffers from now on.
    if (shm_ && !shm_->bind(size_)) shm_.reset();
    return {};
}

void EglSurface::resize(runner::PixelSize size) {
    if (size == size_) return;
    size_ = size;
    // The two trailing zeros are the offset, so the window grows or shrinks from its top-left
    // corner.
    wl_egl_window_resize(window_, static_cast<int>(size.width), static_cast<int>(size.height), 0,
                         0);
}

common::Result<EglSurface::Swap, std::string> EglSurface::swap_buffers(
    const toolkit::PixelRect& changed) {
    if (shm_) {
        // Each outcome returns, so a frame handled here does not also reach EGL's swap below.
        switch (shm_->present(changed, size_)) {
            case ShmPresent::Outcome::presented:
                return Swap::presented;
            case ShmPresent::Outcome::later:
                return Swap::later;
            case ShmPresent::Outcome::failed:
                // No shared memory for a buffer: EGL's own present from the next frame on, drawn
                // whole. This frame is in the off-screen picture, which goes with it.
                shm_.reset();
                // Reported as later and not as an error, because the frame was not shown but the
                // next one can still be presented by EGL.
                return Swap::later;
        }
    }
    if (auto swapped = partial_.swap(changed, size_); !swapped)
        return common::Unexpected{std::move(swapped.error())};
    return Swap::presented;
}

void* EglSurface::proc_address(const char* name) const {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace wayland
