// The least an X11 + EGL program can do: one 800 x 600 window titled "Velomire", cleared to the
// dark panel grey and swapped as fast as the driver allows. It is the yardstick that start-up
// time, memory and CPU per frame of the real program are measured against on Linux, so it sets up
// OpenGL the same way (the program's EGL core on the X11 platform, the default request, a
// configuration with an ordinary 24-bit visual, swap interval 1, window shown only once the first
// frame is drawn) and does nothing else. It prints nothing and
// ends with status 0 when the window manager closes it.
// With --triangle it also draws one shaded triangle a frame (common/shaded_triangle.hpp); with
// --paced it sleeps until the next 1/60 s after each swap, as a program paced to a 60 Hz display
// by sleeping does where swaps do not wait (Xvfb).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <ctime>

#include "common/shaded_triangle.hpp"
#include "egl/egl_core.hpp"
#include "egl/egl_linked_api.hpp"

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

    // The visual of a configuration, where it is an ordinary 24-bit one.
    egl::Core egl(egl::linked_api());
    const auto visual_of = [&](egl::Config config) -> XVisualInfo* {
        XVisualInfo wanted{};
        wanted.visualid = static_cast<VisualID>(egl.attribute(config, egl::native_visual_id));
        int n = 0;
        XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &n);
        if (info && n > 0 && info->depth == 24) return info;
        if (info) XFree(info);
        return nullptr;
    };
    const auto opaque = [&](egl::Config config) {
        XVisualInfo* info = visual_of(config);
        if (info) XFree(info);
        return info != nullptr;
    };
    const egl::Platform x11{egl::platform_x11, "EGL_EXT_platform_x11", "EGL_KHR_platform_x11"};
    if (!egl.choose(&x11, display, runner::GlRequest{}, opaque)) return fail();
    XVisualInfo* visual = visual_of(egl.config());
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

    Window native = window;
    if (!egl.attach(&native, window, 1)) return fail();

    auto clear_color = reinterpret_cast<ClearColorFn>(egl.proc_address("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(egl.proc_address("glClear"));
    if (!clear_color || !clear) return fail();
    clear_color(27.0f / 255.0f, 27.0f / 255.0f, 27.0f / 255.0f, 1.0f);
    ShadedTriangle triangle;
    const auto load = [&](const char* name) { return egl.proc_address(name); };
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
        if (!egl.swap_buffers()) return fail();
        if (paced) sleep_until_next(deadline);
    }
}
