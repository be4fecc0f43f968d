/*
 * Fills the function table from the EGL library the program is linked with, and proves at compile
 * time that the project's own names agree with EGL's headers. Most entries are the library's
 * functions themselves; small lambdas stand in where a native type or a return type differs. The
 * table is built once and shared by reference.
 */
#include "egl/egl_linked_api.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <type_traits>

namespace egl {
namespace {

// The table's pointers are declared with the project's types and take the library's functions
// without a cast, so these types must be identical, not merely of the same size.
static_assert(std::is_same_v<EGLDisplay, Display> && std::is_same_v<EGLConfig, Config> &&
              std::is_same_v<EGLContext, Context> && std::is_same_v<EGLSurface, Surface>);
static_assert(std::is_same_v<EGLint, Int> && std::is_same_v<EGLBoolean, Boolean> &&
              std::is_same_v<EGLenum, Enum>);
// The constants are written out by hand in egl_api.hpp; a wrong digit there stops the build here
// instead of failing at run time. A constant added there needs its line here.
static_assert(EGL_SUCCESS == success && EGL_NONE == none && EGL_ALPHA_SIZE == alpha_size &&
              EGL_BLUE_SIZE == blue_size && EGL_GREEN_SIZE == green_size &&
              EGL_RED_SIZE == red_size && EGL_DEPTH_SIZE == depth_size &&
              EGL_STENCIL_SIZE == stencil_size && EGL_CONFIG_CAVEAT == config_caveat &&
              EGL_NATIVE_VISUAL_ID == native_visual_id && EGL_SAMPLES == samples &&
              EGL_SURFACE_TYPE == surface_type && EGL_RENDERABLE_TYPE == renderable_type &&
              EGL_SLOW_CONFIG == slow_config && EGL_EXTENSIONS == extensions && EGL_DRAW == draw &&
              EGL_SWAP_BEHAVIOR == swap_behavior && EGL_BUFFER_PRESERVED == buffer_preserved &&
              EGL_CONTEXT_CLIENT_VERSION == context_client_version &&
              EGL_BUFFER_AGE_EXT == buffer_age);
static_assert(EGL_WINDOW_BIT == window_bit &&
              EGL_SWAP_BEHAVIOR_PRESERVED_BIT == swap_behavior_preserved_bit &&
              EGL_OPENGL_ES2_BIT == opengl_es2_bit && EGL_OPENGL_BIT == opengl_bit &&
              EGL_OPENGL_ES_API == opengl_es_api && EGL_OPENGL_API == opengl_api &&
              EGL_PLATFORM_X11_EXT == platform_x11 && EGL_PLATFORM_WAYLAND_EXT == platform_wayland);

// The native types differ with the headers' window system (an XID or a pointer).
template <class Native>
Native native_of(NativeWindow window) {
    // Decided at compile time, so only the cast that fits is compiled: static_cast cannot turn an
    // integer into a pointer.
    if constexpr (std::is_pointer_v<Native>)
        return reinterpret_cast<Native>(window);
    else
        return static_cast<Native>(window);
}

Api make_linked_api() {
    Api api;
    api.get_error = &eglGetError;
    api.query_string = &eglQueryString;
    // eglGetProcAddress returns a function pointer, which does not convert to `void*` by itself.
    // The lambda captures nothing, so it still converts to the plain pointer the table holds.
    api.get_proc_address = [](const char* name) {
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    };
    api.get_display = [](void* native) {
        return eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(native));
    };
    api.initialize = &eglInitialize;
    // Workaround(Mesa): no eglTerminate, which would unload the driver; drivers keep exit
    // handlers and a few allocations of their own that must still find their code at exit.
    api.terminate = nullptr;
    api.bind_api = &eglBindAPI;
    api.choose_config = &eglChooseConfig;
    api.get_config_attrib = &eglGetConfigAttrib;
    api.create_context = &eglCreateContext;
    api.destroy_context = &eglDestroyContext;
    api.create_window_surface = [](Display display, Config config, NativeWindow window,
                                   const Int* attributes) {
        return eglCreateWindowSurface(display, config, native_of<EGLNativeWindowType>(window),
                                      attributes);
    };
    api.destroy_surface = &eglDestroySurface;
    api.make_current = &eglMakeCurrent;
    api.get_current_context = &eglGetCurrentContext;
    api.get_current_surface = &eglGetCurrentSurface;
    api.swap_buffers = &eglSwapBuffers;
    api.swap_interval = &eglSwapInterval;
    api.query_surface = &eglQuerySurface;
    api.surface_attrib = &eglSurfaceAttrib;
    return api;
}

}  // namespace

// Built on the first call, which the language makes safe from several threads, and kept until the
// program ends, so a `Core` can hold the reference it is given.
const Api& linked_api() {
    static const Api api = make_linked_api();
    return api;
}

}  // namespace egl
