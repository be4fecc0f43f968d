// A measuring probe, preloaded into a program under test (LD_PRELOAD): it writes the monotonic
// time of every presented frame, one line in nanoseconds, to the file that SWAP_LOG names. Frame
// rates and the gaps between frames are then read off the file (tools/swap_log/frame_gaps.py), with
// nothing in the program itself measuring. It hooks every way a frame is presented on Linux: EGL,
// EGL with damage, GLX swaps and GLX sub-buffer copies, also where the program looks them up by
// name (eglGetProcAddress, glXGetProcAddress) or loads GLX with dlopen and dlsym, a Wayland
// program's own commits of a buffer (common/surface_commits.hpp), and the X11 layer's own
// presents (common/image_presents.hpp).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/image_presents.hpp"
#include "common/surface_commits.hpp"

#ifdef SURFACE_COMMITS
using surface_commits::inside_egl_present;
#else
thread_local int inside_egl_present = 0;
#endif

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

using DlsymFn = void* (*)(void*, const char*);

// The C library's own dlsym, which the one below stands in front of.
DlsymFn real_dlsym() {
    static const DlsymFn fn = [] {
        void* f = dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
        if (!f) f = dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
        return reinterpret_cast<DlsymFn>(f);
    }();
    return fn;
}

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(real_dlsym()(RTLD_NEXT, name));
}

// The program's own lookups of these go to the library it asked; remembered here for the hooks.
void (*looked_up_glx_swap)(void*, unsigned long) = nullptr;
void (*looked_up_copy_sub_buffer)(void*, unsigned long, int, int, int, int) = nullptr;
void* (*looked_up_glx_proc)(const unsigned char*) = nullptr;
using EglSwapWithDamage = unsigned (*)(void*, void*, const int*, int);
EglSwapWithDamage looked_up_egl_damage_khr = nullptr;
EglSwapWithDamage looked_up_egl_damage_ext = nullptr;

void hooked_glx_swap(void* display, unsigned long drawable) {
    looked_up_glx_swap(display, drawable);
    presented();
}

void hooked_copy_sub_buffer(void* display, unsigned long drawable, int x, int y, int w, int h) {
    looked_up_copy_sub_buffer(display, drawable, x, y, w, h);
    presented();
}

unsigned hooked_egl_damage_khr(void* display, void* surface, const int* rects, int n) {
    ++inside_egl_present;
    const unsigned ok = looked_up_egl_damage_khr(display, surface, rects, n);
    --inside_egl_present;
    presented();
    return ok;
}

unsigned hooked_egl_damage_ext(void* display, void* surface, const int* rects, int n) {
    ++inside_egl_present;
    const unsigned ok = looked_up_egl_damage_ext(display, surface, rects, n);
    --inside_egl_present;
    presented();
    return ok;
}

void* hooked_glx_proc(const unsigned char* name);

// Whether `name` is one the hooks stand in for. Plain character compares: a sanitizer runtime
// looks up its own functions through dlsym before it is ready for any library call of ours.
bool names_a_present_function(const char* name) {
    static constexpr const char* names[] = {
        "glXSwapBuffers",    "glXCopySubBufferMESA",        "glXGetProcAddressARB",
        "glXGetProcAddress", "eglSwapBuffersWithDamageKHR", "eglSwapBuffersWithDamageEXT"};
    if (!name) return false;
    for (const char* candidate : names) {
        std::size_t i = 0;
        while (candidate[i] && candidate[i] == name[i])
            ++i;
        if (!candidate[i] && !name[i]) return true;
    }
    return false;
}

// A present function found by name, swapped for its hook; anything else as found.
void* hook_by_name(const char* name, void* found) {
    if (!found || !name) return found;
    // This library's own hooks, found through the global scope, are counted already.
    Dl_info where{};
    Dl_info self{};
    if (dladdr(found, &where) && dladdr(reinterpret_cast<void*>(&presented), &self) &&
        where.dli_fbase == self.dli_fbase) {
        return found;
    }
    if (std::strcmp(name, "glXSwapBuffers") == 0) {
        looked_up_glx_swap = reinterpret_cast<decltype(looked_up_glx_swap)>(found);
        return reinterpret_cast<void*>(&hooked_glx_swap);
    }
    if (std::strcmp(name, "glXCopySubBufferMESA") == 0) {
        looked_up_copy_sub_buffer = reinterpret_cast<decltype(looked_up_copy_sub_buffer)>(found);
        return reinterpret_cast<void*>(&hooked_copy_sub_buffer);
    }
    if (std::strcmp(name, "glXGetProcAddressARB") == 0 ||
        std::strcmp(name, "glXGetProcAddress") == 0) {
        looked_up_glx_proc = reinterpret_cast<decltype(looked_up_glx_proc)>(found);
        return reinterpret_cast<void*>(&hooked_glx_proc);
    }
    if (std::strcmp(name, "eglSwapBuffersWithDamageKHR") == 0) {
        looked_up_egl_damage_khr = reinterpret_cast<EglSwapWithDamage>(found);
        return reinterpret_cast<void*>(&hooked_egl_damage_khr);
    }
    if (std::strcmp(name, "eglSwapBuffersWithDamageEXT") == 0) {
        looked_up_egl_damage_ext = reinterpret_cast<EglSwapWithDamage>(found);
        return reinterpret_cast<void*>(&hooked_egl_damage_ext);
    }
    return found;
}

void* hooked_glx_proc(const unsigned char* name) {
    return hook_by_name(reinterpret_cast<const char*>(name), looked_up_glx_proc(name));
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

unsigned eglSwapBuffersWithDamageKHR(void* display, void* surface, const int* rects, int n) {
    static auto real =
        next<unsigned (*)(void*, void*, const int*, int)>("eglSwapBuffersWithDamageKHR");
    ++inside_egl_present;
    const unsigned ok = real ? real(display, surface, rects, n) : 0;
    --inside_egl_present;
    presented();
    return ok;
}

unsigned eglSwapBuffersWithDamageEXT(void* display, void* surface, const int* rects, int n) {
    static auto real =
        next<unsigned (*)(void*, void*, const int*, int)>("eglSwapBuffersWithDamageEXT");
    ++inside_egl_present;
    const unsigned ok = real ? real(display, surface, rects, n) : 0;
    --inside_egl_present;
    presented();
    return ok;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static auto real = next<void (*)(void*, unsigned long)>("glXSwapBuffers");
    real(display, drawable);
    presented();
}

image_presents::Cookie xcb_get_input_focus(void* connection) {
    static auto real = next<image_presents::GetInputFocus>("xcb_get_input_focus");
    const image_presents::Cookie cookie = real(connection);
    if (inside_egl_present == 0) presented();
    return cookie;
}

void* dlsym(void* handle, const char* name) noexcept {
    void* found = real_dlsym()(handle, name);
    return names_a_present_function(name) ? hook_by_name(name, found) : found;
}

void* eglGetProcAddress(const char* name) {
    static auto real = next<void* (*)(const char*)>("eglGetProcAddress");
    return hook_by_name(name, real(name));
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
