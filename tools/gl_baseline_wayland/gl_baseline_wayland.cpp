// The least a Wayland + EGL program can do, as a yardstick for measurements: one 800 x 600
// xdg_toplevel cleared to the dark panel grey and swapped with swap interval 1, so that EGL
// itself waits for the compositor's frame callbacks. OpenGL is set up as the real program sets it
// up (EGL's Wayland platform, an exact 8/8/8 configuration, desktop OpenGL). Ends on the
// compositor's close request or when the connection goes.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "wayland/protocols/xdg-shell-client-protocol.h"

namespace {

// Both stay null until on_global sees the matching interface announced, so a null after the first
// roundtrip means the compositor doesn't offer it.
wl_compositor* compositor = nullptr;
xdg_wm_base* wm_base = nullptr;
bool configured = false;
bool closed = false;

void on_global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
// Removals are ignored, but the slot still needs a function, because libwayland aborts on an event
// whose listener entry is null.
void on_global_remove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registry_listener = {&on_global, &on_global_remove};

// The pong must carry the ping's serial; a compositor may treat a client that doesn't answer as
// hung.
void on_ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener wm_base_listener = {&on_ping};

// The acknowledgement goes out before configured ends the wait in main, so it precedes the commit
// that carries the first buffer.
void on_configure(void*, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    configured = true;
}
const xdg_surface_listener surface_listener = {&on_configure};

// Only configure and close are filled in: wm_base is bound at version 1, which has no later
// toplevel events. The suggested size is ignored, so the window keeps its 800 x 600.
xdg_toplevel_listener toplevel_listener() {
    xdg_toplevel_listener l{};
    l.configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {};
    l.close = [](void*, xdg_toplevel*) { closed = true; };
    return l;
}
// libwayland keeps the pointer to a listener, not a copy, so this one has static storage.
const xdg_toplevel_listener toplevel = toplevel_listener();

int fail(const char* what) {
    std::fprintf(stderr, "gl_baseline_wayland: %s failed\n", what);
    return 1;
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return fail("wl_display_connect");
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, nullptr);
    // Blocks until the compositor has answered the registry request, by which time on_global has
    // run for the globals it announced.
    wl_display_roundtrip(display);
    if (!compositor || !wm_base) return fail("binding wl_compositor and xdg_wm_base");
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, nullptr);

    wl_surface* surface = wl_compositor_create_surface(compositor);
    xdg_surface* role = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(role, &surface_listener, nullptr);
    xdg_toplevel* top = xdg_surface_get_toplevel(role);
    xdg_toplevel_add_listener(top, &toplevel, nullptr);
    xdg_toplevel_set_title(top, "gl_baseline_wayland");
    // This commit has no buffer: xdg-shell wants it to trigger the first configure, and attaching
    // a buffer before that is a protocol error.
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }

    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay egl =
        get_display ? get_display(EGL_PLATFORM_WAYLAND_EXT, display, nullptr) : EGL_NO_DISPLAY;
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr)) return fail("EGL display");
    // Must come before eglCreateContext, since EGL's default API is OpenGL ES.
    eglBindAPI(EGL_OPENGL_API);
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
                              EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    eglChooseConfig(egl, attribs, configs, 64, &count);
    EGLConfig config = nullptr;
    // EGL treats the colour sizes as minimums and sorts deeper formats first, so a 10-bit
    // configuration can precede an 8-bit one. The loop takes the first with exactly 8 red bits and
    // no alpha. If eglChooseConfig finds nothing, count is 0 and config stays null.
    for (EGLint i = 0; i < count && !config; ++i) {
        EGLint r = 0, a = 0;
        eglGetConfigAttrib(egl, configs[i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(egl, configs[i], EGL_ALPHA_SIZE, &a);
        if (r == 8 && a == 0) config = configs[i];
    }
    if (!config) return fail("eglChooseConfig");
    EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, nullptr);
    wl_egl_window* window = wl_egl_window_create(surface, 800, 600);
    EGLSurface egl_surface =
        eglCreateWindowSurface(egl, config, reinterpret_cast<EGLNativeWindowType>(window), nullptr);
    if (!eglMakeCurrent(egl, egl_surface, egl_surface, context)) return fail("eglMakeCurrent");
    // Applies to the surface bound to the current context, hence after eglMakeCurrent.
    eglSwapInterval(egl, 1);

    while (!closed) {
        glClearColor(27 / 255.0f, 27 / 255.0f, 27 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!eglSwapBuffers(egl, egl_surface)) return fail("eglSwapBuffers");
        // Runs handlers for events already queued, without reading the socket or blocking, then
        // sends requests such as a pong. An error here leaves the loop with status 0, unlike a
        // failed swap.
        if (wl_display_dispatch_pending(display) < 0 || wl_display_flush(display) < 0) break;
    }
    return 0;
}
