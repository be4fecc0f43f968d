/*
 * Takes a window layer from a native display to an EGL window surface. Control runs from
 * `open_egl_display` through `egl_configs`, `egl_config_bits` and `exact_rgb8` to `egl_context`
 * and `egl_window_surface`. The `platform` flag set while opening decides later which surface call
 * is used, so the same `EglDisplay` has to be handed on. The bound client API is state that EGL
 * keeps per thread, and context creation depends on it. Failures become error values wrapped by
 * `egl_error`, mostly with text that `egl_failed` reads from EGL right after the failing call.
 */
#include "freedesktop/egl_setup.hpp"

#include <EGL/eglext.h>

#include <utility>

#include "renderer/extension_list.hpp"
#include "runner/acceleration_passes.hpp"
#include "runner/error_catalogue.hpp"

namespace freedesktop {

namespace {

// Codes outside the list come out as a decimal number, so an extension's error still leaves a
// trace. EGL_SUCCESS has no case here because `egl_failed` handles it before calling.
std::string egl_error_text(EGLint code) {
    switch (code) {
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS:
            return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:
            return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:
            return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE:
            return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP:
            return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW:
            return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE:
            return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST:
            return "EGL_CONTEXT_LOST";
        default:
            return "EGL error " + std::to_string(code);
    }
}

}  // namespace

// `eglGetError` reports on the thread's latest EGL call and resets the code to EGL_SUCCESS. This
// must therefore run straight after the failing call and once only: a second reading would say
// just "failed".
std::string egl_failed(const char* call) {
    const EGLint code = eglGetError();
    return std::string(call) + (code == EGL_SUCCESS ? " failed" : ": " + egl_error_text(code));
}

common::Unexpected<runner::Error> egl_error(runner::Error error) {
    return common::Unexpected{runner::errors::through("EGL", std::move(error))};
}

common::Result<EglDisplay, runner::Error> open_egl_display(EGLenum platform, const char* ext,
                                                           const char* khr, void* native) {
    // Mesa fails eglInitialize with EGL_NOT_INITIALIZED when it can load no driver for the display;
    // glvnd gives no display when no vendor library is installed.
    const auto no_driver = [](std::string details) {
        return egl_error(runner::errors::no_driver(std::move(details)));
    };
    EglDisplay d;
    // Without client extensions (EGL 1.4 and older) this query fails, which says "none".
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The base extension supplies the entry point, and one of the two names says that this window
    // system is served. With the base alone, `platform` stays false and the legacy call is used.
    d.platform = renderer::has_extension(client, "EGL_EXT_platform_base") &&
                 (renderer::has_extension(client, ext) || renderer::has_extension(client, khr));
    if (d.platform) {
        // `eglGetProcAddress` may return a pointer even for a function that is not supported, so
        // the extension check above has to come first. If it returns null, `d.display` keeps
        // EGL_NO_DISPLAY and the check below reports it.
        auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (get_display) d.display = get_display(platform, native, nullptr);
    } else {
        d.display = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(native));
    }
    if (d.display == EGL_NO_DISPLAY)
        return no_driver(egl_failed(d.platform ? "eglGetPlatformDisplayEXT" : "eglGetDisplay"));
    // The two null pointers decline the EGL version numbers, which nothing here needs.
    if (!eglInitialize(d.display, nullptr, nullptr)) return no_driver(egl_failed("eglInitialize"));
    // EGL starts each thread with OpenGL ES bound, so without this call `eglCreateContext` would
    // make an ES context. The binding belongs to the thread, not to the display: contexts must be
    // created on the thread that ran this.
    if (!eglBindAPI(EGL_OPENGL_API))
        return egl_error(runner::errors::no_configuration(egl_failed("eglBindAPI")));
    return d;
}

common::Result<std::vector<EGLConfig>, runner::Error> egl_configs(
    EGLDisplay display, const runner::GlRequest& request) {
    // The size attributes are minimums, not exact values: a request for 8 bits of red also matches
    // a configuration with 10. That is why `exact_rgb8` has to filter the result. Alpha is not
    // mentioned, so configurations with and without it both come back.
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
    std::vector<EGLConfig> configs(64);
    EGLint count = 0;
    if (!eglChooseConfig(display, attribs, configs.data(), static_cast<EGLint>(configs.size()),
                         &count)) {
        return egl_error(runner::errors::no_configuration(egl_failed("eglChooseConfig")));
    }
    // `count` is the number of handles EGL wrote, never more than the 64 offered. No match is not
    // an EGL failure: the call succeeds with 0, the vector comes back empty, and `exact_rgb8` then
    // finds nothing.
    configs.resize(static_cast<std::size_t>(count));
    return configs;
}

// `usable` keeps its default of true here; a layer with a condition of its own overwrites it
// afterwards.
EglConfigBits egl_config_bits(EGLDisplay display, EGLConfig config) {
    EglConfigBits bits;
    eglGetConfigAttrib(display, config, EGL_RED_SIZE, &bits.red);
    eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &bits.green);
    eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &bits.blue);
    eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &bits.alpha);
    EGLint caveat = EGL_NONE;
    eglGetConfigAttrib(display, config, EGL_CONFIG_CAVEAT, &caveat);
    bits.slow = caveat == EGL_SLOW_CONFIG;
    return bits;
}

// Returns an index into `configs`, so the caller must keep its handles in the same order. Given
// 10/10/10/2, 8/8/8/8 and 8/8/8/0, entry 0 is skipped, entry 1 is remembered and entry 2 is
// returned; without entry 2 the answer is 1.
std::optional<std::size_t> exact_rgb8(std::span<const EglConfigBits> configs,
                                      runner::HardwareAcceleration acceleration) {
    // The passes are the outer loop, so acceleration outranks alpha: an 8/8/8/8 configuration
    // accepted in an earlier pass beats one without alpha that only a later pass accepts.
    // `with_alpha` starts empty in each pass.
    for (const runner::AccelerationPass& pass : runner::acceleration_passes(acceleration)) {
        std::optional<std::size_t> with_alpha;
        for (std::size_t i = 0; i < configs.size(); ++i) {
            const EglConfigBits& c = configs[i];
            if (!c.usable || !pass.accepts(runner::acceleration_of_caveat(c.slow)) || c.red != 8 ||
                c.green != 8 || c.blue != 8)
                continue;
            if (c.alpha == 0) return i;
            // Only the first such entry is kept, which preserves EGL's order, and the scan goes on
            // because an entry without alpha may still follow.
            if (c.alpha == 8 && !with_alpha) with_alpha = i;
        }
        if (with_alpha) return with_alpha;
    }
    return std::nullopt;
}

// EGL sets no error code when nothing matches, so the details come from the request instead of
// `egl_failed`.
common::Unexpected<runner::Error> no_matching_config(const runner::GlRequest& request) {
    return egl_error(runner::errors::no_matching_configuration("eglChooseConfig", request));
}

common::Result<EGLContext, runner::Error> egl_context(EGLDisplay display, EGLConfig config) {
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context != EGL_NO_CONTEXT) return context;
    // The one retry: OpenGL ES 2.0, where the configuration can serve it.
    const std::string first = egl_failed("eglCreateContext");
    // The first attempt's error text is already saved by now, since the calls from here on replace
    // the code that `eglGetError` would return. Starting at 0 means no ES bit is seen unless the
    // query supplies it.
    EGLint renderable = 0;
    eglGetConfigAttrib(display, config, EGL_RENDERABLE_TYPE, &renderable);
    const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // The version attribute applies to ES contexts, so the API has to be switched before creating
    // one. After a successful retry, ES stays the thread's bound API.
    if ((renderable & EGL_OPENGL_ES2_BIT) && eglBindAPI(EGL_OPENGL_ES_API))
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, es2);
    if (context == EGL_NO_CONTEXT)
        return egl_error(runner::errors::context_failed_as_es_too(first));
    return context;
}

common::Result<EGLSurface, runner::Error> egl_window_surface(const EglDisplay& display,
                                                             EGLConfig config,
                                                             void* platform_window,
                                                             EGLNativeWindowType native) {
    EGLSurface surface = EGL_NO_SURFACE;
    // The two calls want different window arguments, hence two parameters: on X11 the platform
    // call takes a pointer to the window's ID, the legacy call the ID itself.
    if (display.platform) {
        auto create = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
            eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
        if (create) surface = create(display.display, config, platform_window, nullptr);
    } else {
        surface = eglCreateWindowSurface(display.display, config, native, nullptr);
    }
    if (surface == EGL_NO_SURFACE)
        return egl_error(runner::errors::surface_failed(egl_failed("eglCreateWindowSurface")));
    return surface;
}

}  // namespace freedesktop
