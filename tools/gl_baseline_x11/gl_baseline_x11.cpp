// The least an X11 + EGL program can do: one 800 x 600 window titled "Velomire", cleared to the
// dark panel grey and swapped as fast as the driver allows. It is the yardstick that start-up
// time, memory and CPU per frame of the real program are measured against on Linux, so it sets up
// OpenGL the same way (EGL on the X11 platform, the same configuration request, swap interval 1,
// window shown only once the first frame is drawn) and does nothing else. It prints nothing and
// ends with status 0 when the window manager closes it.
// With --triangle it also draws one shaded triangle a frame (common/shaded_triangle.hpp); with
// --paced it sleeps until the next 1/60 s after each swap, as a program paced to a 60 Hz display
// by sleeping does where swaps do not wait (Xvfb).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <ctime>

#include "common/shaded_triangle.hpp"

namespace {

constexpr unsigned kWidth = 800;
constexpr unsigned kHeight = 600;
constexpr unsigned kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);

int fail() {
    return 1;
}

// Sleeps until `deadline`, then moves it on by one 60 Hz period (to now, if it fell behind).
void sleep_until_next(timespec& deadline) {
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    deadline.tv_nsec += 1000000000L / 60;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec > deadline.tv_sec ||
        (now.tv_sec == deadline.tv_sec && now.tv_nsec > deadline.tv_nsec))
        deadline = now;
}

}  // namespace

int main(int argc, char** argv) {
    bool shaded = false, paced = false;
    for (int i = 1; i < argc; ++i) {
        shaded = shaded || std::strcmp(argv[i], "--triangle") == 0;
        paced = paced || std::strcmp(argv[i], "--paced") == 0;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return fail();

    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay egl =
        get_display ? get_display(EGL_PLATFORM_X11_EXT, display, nullptr) : eglGetDisplay(display);
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr)) return fail();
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
    if (!eglChooseConfig(egl, attribs, configs, 64, &count)) return fail();
    EGLConfig config = nullptr;
    XVisualInfo* visual = nullptr;
    for (EGLint i = 0; i < count && !visual; ++i) {
        EGLint id = 0;
        eglGetConfigAttrib(egl, configs[i], EGL_NATIVE_VISUAL_ID, &id);
        XVisualInfo wanted{};
        wanted.visualid = static_cast<VisualID>(id);
        int n = 0;
        XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &n);
        if (info && n > 0 && info->depth == 24) {
            config = configs[i];
            visual = info;
        } else if (info) {
            XFree(info);
        }
    }
    if (!visual) return fail();

    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes wa{};
    wa.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    wa.background_pixmap = None;
    wa.event_mask = StructureNotifyMask;
    const Window window =
        XCreateWindow(display, root, 0, 0, kWidth, kHeight, 0, visual->depth, InputOutput,
                      visual->visual, CWColormap | CWBackPixmap | CWEventMask, &wa);
    XStoreName(display, window, "Velomire");
    Atom wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &wm_delete, 1);

    EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, nullptr);
    auto create_surface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
        eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
    Window native = window;
    EGLSurface surface = create_surface ? create_surface(egl, config, &native, nullptr)
                                        : eglCreateWindowSurface(egl, config, window, nullptr);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) return fail();
    if (!eglMakeCurrent(egl, surface, surface, context)) return fail();
    eglSwapInterval(egl, 1);

    auto clear_color = reinterpret_cast<ClearColorFn>(eglGetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(eglGetProcAddress("glClear"));
    if (!clear_color || !clear) return fail();
    clear_color(27.0f / 255.0f, 27.0f / 255.0f, 27.0f / 255.0f, 1.0f);
    ShadedTriangle triangle;
    const auto load = [](const char* name) {
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    };
    if (shaded && !triangle.set_up(load)) return fail();

    bool first = true;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == wm_delete)
                return 0;
        }
        clear(kColorBufferBit);
        if (shaded) triangle.draw();
        if (first) {
            XMapWindow(display, window);
            first = false;
        }
        if (!eglSwapBuffers(egl, surface)) return fail();
        if (paced) sleep_until_next(deadline);
    }
}
