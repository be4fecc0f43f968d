#include "wayland/egl_surface.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdio>
#include <utility>

#include "renderer/extension_list.hpp"
#include "runner/window_attributes.hpp"

namespace wayland {

namespace {

std::string failed(const char* call) {
    const EGLint code = eglGetError();
    if (code == EGL_SUCCESS) return std::string(call) + " failed";
    char text[32];
    std::snprintf(text, sizeof text, ": EGL error 0x%04x", static_cast<unsigned>(code));
    return std::string(call) + text;
}

common::Unexpected<runner::Error> error(runner::ErrorKind kind, std::string details) {
    return common::Unexpected{runner::Error{kind, "EGL: " + std::move(details)}};
}

// Mesa lists a 10-bit configuration (XRGB2101010) before the 8-bit ones, and a 32-bit one with
// alpha would make the window see-through: the first with exactly 8 bits of red, green and blue
// and none of alpha, else the first 8/8/8/8.
EGLConfig exact_config(EGLDisplay display, const EGLConfig* configs, EGLint count) {
    EGLConfig with_alpha = nullptr;
    for (EGLint i = 0; i < count; ++i) {
        EGLint r = 0, g = 0, b = 0, a = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &a);
        if (r != 8 || g != 8 || b != 8) continue;
        if (a == 0) return configs[i];
        if (a == 8 && !with_alpha) with_alpha = configs[i];
    }
    return with_alpha;
}

}  // namespace

common::Result<std::unique_ptr<EglSurface>, runner::Error> EglSurface::create(
    wl_display* wl, wl_surface* surface, runner::PixelSize size, const runner::GlRequest& request) {
    auto gl = std::unique_ptr<EglSurface>(new EglSurface());
    const auto no_config = [](std::string details) {
        return error(runner::ErrorKind::no_gl_configuration, std::move(details));
    };
    EGLDisplay display = EGL_NO_DISPLAY;
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const bool platform = renderer::has_extension(client, "EGL_EXT_platform_base") &&
                          (renderer::has_extension(client, "EGL_EXT_platform_wayland") ||
                           renderer::has_extension(client, "EGL_KHR_platform_wayland"));
    if (platform) {
        auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (get_display) display = get_display(EGL_PLATFORM_WAYLAND_EXT, wl, nullptr);
    } else {
        display = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(wl));
    }
    if (display == EGL_NO_DISPLAY)
        return no_config(failed(platform ? "eglGetPlatformDisplayEXT" : "eglGetDisplay"));
    if (!eglInitialize(display, nullptr, nullptr)) return no_config(failed("eglInitialize"));
    gl->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) return no_config(failed("eglBindAPI"));

    const EGLint attribs[] = {EGL_SURFACE_TYPE,
                              EGL_WINDOW_BIT,
                              EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_BIT,
                              EGL_RED_SIZE,
                              8,
                              EGL_GREEN_SIZE,
                              8,
                              EGL_BLUE_SIZE,
                              8,
                              EGL_DEPTH_SIZE,
                              request.depth_bits,
                              EGL_STENCIL_SIZE,
                              request.stencil_bits,
                              EGL_SAMPLES,
                              request.multisampling,
                              EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display, attribs, configs, 64, &count))
        return no_config(failed("eglChooseConfig"));
    EGLConfig config = exact_config(display, configs, count);
    if (!config) {
        return no_config("eglChooseConfig: no configuration matches (" +
                         runner::describe_request(request) + ")");
    }
    gl->config_ = config;

    const auto gl_error = [](std::string details) {
        return error(runner::ErrorKind::opengl, std::move(details));
    };
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        // The one retry: OpenGL ES 2.0, where the configuration can serve it.
        const std::string first = failed("eglCreateContext");
        EGLint renderable = 0;
        eglGetConfigAttrib(display, config, EGL_RENDERABLE_TYPE, &renderable);
        const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        if ((renderable & EGL_OPENGL_ES2_BIT) && eglBindAPI(EGL_OPENGL_ES_API))
            context = eglCreateContext(display, config, EGL_NO_CONTEXT, es2);
        if (context == EGL_NO_CONTEXT) return gl_error(first + "; as OpenGL ES 2.0 too");
    }
    gl->context_ = context;

    gl->size_ = size;
    gl->window_ =
        wl_egl_window_create(surface, static_cast<int>(size.width), static_cast<int>(size.height));
    if (!gl->window_) return gl_error("wl_egl_window_create failed");
    EGLSurface egl_surface = EGL_NO_SURFACE;
    if (platform) {
        auto create_surface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
            eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
        if (create_surface) egl_surface = create_surface(display, config, gl->window_, nullptr);
    } else {
        egl_surface = eglCreateWindowSurface(
            display, config, reinterpret_cast<EGLNativeWindowType>(gl->window_), nullptr);
    }
    if (egl_surface == EGL_NO_SURFACE) return gl_error(failed("eglCreateWindowSurface"));
    gl->surface_ = egl_surface;
    if (auto current = gl->make_current(); !current) return gl_error(current.error());
    (void)eglSwapInterval(display, 0);
    return gl;
}

EglSurface::~EglSurface() {
    if (display_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_) eglDestroySurface(display_, surface_);
        if (context_) eglDestroyContext(display_, context_);
        // No eglTerminate: Mesa would unload its driver, whose exit handlers still need its code.
    }
    if (window_) wl_egl_window_destroy(window_);
}

common::Result<void, std::string> EglSurface::make_current() {
    if (eglGetCurrentContext() == context_ && eglGetCurrentSurface(EGL_DRAW) == surface_) return {};
    if (!eglMakeCurrent(display_, surface_, surface_, context_))
        return common::Unexpected{failed("eglMakeCurrent")};
    return {};
}

void EglSurface::resize(runner::PixelSize size) {
    if (size == size_) return;
    size_ = size;
    wl_egl_window_resize(window_, static_cast<int>(size.width), static_cast<int>(size.height), 0,
                         0);
}

common::Result<void, std::string> EglSurface::swap_buffers() {
    if (!eglSwapBuffers(display_, surface_)) return common::Unexpected{failed("eglSwapBuffers")};
    return {};
}

void* EglSurface::proc_address(const char* name) const {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace wayland
