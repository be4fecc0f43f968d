// A measuring probe, preloaded into the program under test (LD_PRELOAD): it times the first frame
// presented from the moment the program was started, then lets a fixed number of frames run flat
// out and reports their CPU time and the peak memory, and ends the process. The same probe serves
// every program compared, whether it presents through eglSwapBuffers, glfwSwapBuffers or GLX on
// Mesa's software rasteriser (counted at its XShmPutImage), commits buffers of its own to a
// Wayland surface (common/surface_commits.hpp), or puts its own images into an X11 window
// (common/image_presents.hpp).
//
//   PROBE_T0=<start time, CLOCK_REALTIME seconds> PROBE_FRAMES=<n>
//   LD_PRELOAD=.../libfirst_swap_probe.so program
//
// Prints one line to standard error:
//   first_frame_ms=F frames=N cpu_ms_per_frame=C peak_rss_kib=R
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "common/image_presents.hpp"
#include "common/surface_commits.hpp"

#ifdef SURFACE_COMMITS
using surface_commits::inside_egl_present;
#else
thread_local int inside_egl_present = 0;
#endif

namespace {

double now_realtime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

long frames = 0;
double first_frame_ms = 0.0;
double cpu_at_first = 0.0;

// Called after each presented frame.
void presented() {
    ++frames;
    if (frames == 1) {
        const char* t0 = std::getenv("PROBE_T0");
        first_frame_ms = t0 ? (now_realtime() - std::atof(t0)) * 1000.0 : 0.0;
        cpu_at_first = cpu_seconds();
        return;
    }
    const char* wanted = std::getenv("PROBE_FRAMES");
    const long limit = wanted ? std::atol(wanted) : 1000;
    if (frames < limit + 1) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double per_frame_ms =
        (cpu_seconds() - cpu_at_first) * 1000.0 / static_cast<double>(limit);
    std::fprintf(stderr, "first_frame_ms=%.1f frames=%ld cpu_ms_per_frame=%.3f peak_rss_kib=%ld\n",
                 first_frame_ms, limit, per_frame_ms, usage.ru_maxrss);
    _exit(0);
}

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

unsigned eglSwapBuffers(void* display, void* surface) {
    static auto real = next<unsigned (*)(void*, void*)>("eglSwapBuffers");
    ++inside_egl_present;
    const unsigned ok = real(display, surface);
    --inside_egl_present;
    presented();
    return ok;
}

void glfwSwapBuffers(void* window) {
    static auto real = next<void (*)(void*)>("glfwSwapBuffers");
    real(window);
    presented();
}

// A program that loads GLX itself finds its present functions with dlsym, past any preloaded
// hook. On Mesa's software rasteriser each GLX present (swap or sub-buffer copy) puts the
// picture into the window with one XShmPutImage (XPutImage without shared memory), which Mesa
// calls through the ordinary symbol table, so those are counted instead. EGL there speaks XCB,
// never these, so no present counts twice.
int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int src_x, int src_y,
                 int dst_x, int dst_y, unsigned width, unsigned height, int send_event) {
    static auto real = next<int (*)(void*, unsigned long, void*, void*, int, int, int, int,
                                    unsigned, unsigned, int)>("XShmPutImage");
    const int ok =
        real(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height, send_event);
    presented();
    return ok;
}

int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int src_x, int src_y,
              int dst_x, int dst_y, unsigned width, unsigned height) {
    static auto real =
        next<int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned)>(
            "XPutImage");
    const int ok = real(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height);
    presented();
    return ok;
}

image_presents::Cookie xcb_get_input_focus(void* connection) {
    static auto real = next<image_presents::GetInputFocus>("xcb_get_input_focus");
    const image_presents::Cookie cookie = real(connection);
    if (inside_egl_present == 0) presented();
    return cookie;
}

#ifdef SURFACE_COMMITS
wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, std::uint32_t opcode,
                                 const wl_interface* interface, std::uint32_t version,
                                 std::uint32_t flags, ...) {
    static auto real = next<surface_commits::MarshalArray>("wl_proxy_marshal_array_flags");
    va_list ap;
    va_start(ap, flags);
    bool commit = false;
    wl_proxy* made =
        surface_commits::forward(real, proxy, opcode, interface, version, flags, ap, &commit);
    va_end(ap);
    if (commit) presented();
    return made;
}
#endif
}
