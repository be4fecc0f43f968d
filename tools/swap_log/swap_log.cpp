// A measuring probe, preloaded into a program under test (LD_PRELOAD): it writes the monotonic
// time of every presented frame, one line in nanoseconds, to the file that SWAP_LOG names. Frame
// rates and the gaps between frames are then read off the file (tools/swap_log/frame_gaps.py), with
// nothing in the program itself measuring. It hooks every way a frame is presented on Linux: EGL,
// EGL with damage, and GLX.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::FILE* log_file() {
    static std::FILE* file = [] {
        const char* path = std::getenv("SWAP_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

void presented() {
    std::FILE* file = log_file();
    if (!file) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Flushed at once: the program may be killed, and a reader follows the file while it runs.
    std::fprintf(file, "%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    std::fflush(file);
}

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

unsigned eglSwapBuffers(void* display, void* surface) {
    static auto real = next<unsigned (*)(void*, void*)>("eglSwapBuffers");
    const unsigned ok = real(display, surface);
    presented();
    return ok;
}

unsigned eglSwapBuffersWithDamageKHR(void* display, void* surface, const int* rects, int n) {
    static auto real =
        next<unsigned (*)(void*, void*, const int*, int)>("eglSwapBuffersWithDamageKHR");
    const unsigned ok = real ? real(display, surface, rects, n) : 0;
    presented();
    return ok;
}

unsigned eglSwapBuffersWithDamageEXT(void* display, void* surface, const int* rects, int n) {
    static auto real =
        next<unsigned (*)(void*, void*, const int*, int)>("eglSwapBuffersWithDamageEXT");
    const unsigned ok = real ? real(display, surface, rects, n) : 0;
    presented();
    return ok;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static auto real = next<void (*)(void*, unsigned long)>("glXSwapBuffers");
    real(display, drawable);
    presented();
}
}
