// Preloaded into the program (LD_PRELOAD): EGL as Mesa 22's software driver on wl_shm offers it
// (Debian 12), presenting whole frames only. The display's extensions are listed without the
// ones that present part of a frame (buffer age, swaps with damage, partial updates), and a
// preserved back buffer is refused, so the program presents with its own shared-memory buffers
// also where the driver could present partial frames itself (Mesa 25's software EGL does).
// Everything else is EGL's own: the functions are looked up in libEGL by handle, not as
// RTLD_NEXT, which another preloaded probe's dlsym would answer for itself.
#include <EGL/egl.h>
#include <dlfcn.h>

#include <array>
#include <mutex>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> hidden = {
    "EGL_EXT_buffer_age", "EGL_KHR_swap_buffers_with_damage", "EGL_EXT_swap_buffers_with_damage",
    "EGL_KHR_partial_update"};

template <class Fn>
Fn egl(const char* name) {
    static void* library = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) library = dlopen("libEGL.so.1", RTLD_LAZY);
    return library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
}

// `list` without the hidden names.
std::string filtered(std::string_view list) {
    std::string out;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view name = list.substr(start, end - start);
        bool keep = !name.empty();
        for (std::string_view h : hidden)
            keep = keep && name != h;
        if (keep) {
            if (!out.empty()) out += ' ';
            out += name;
        }
        start = end + 1;
    }
    return out;
}

// The filtered lists, one per display, kept for the program's lifetime as EGL keeps its own.
struct Filtered {
    EGLDisplay display = EGL_NO_DISPLAY;
    const char* original = nullptr;
    std::string list;
};
std::array<Filtered, 8> lists;
std::mutex lists_mutex;

}  // namespace

extern "C" {

const char* eglQueryString(EGLDisplay display, EGLint name) {
    static auto real = egl<decltype(&eglQueryString)>("eglQueryString");
    const char* answer = real ? real(display, name) : nullptr;
    // The client extensions (no display) say nothing of presenting.
    if (!answer || display == EGL_NO_DISPLAY || name != EGL_EXTENSIONS) return answer;
    const std::lock_guard lock(lists_mutex);
    for (Filtered& f : lists) {
        if (f.display == display && f.original == answer) return f.list.c_str();
        if (f.display == EGL_NO_DISPLAY) {
            f = {display, answer, filtered(answer)};
            return f.list.c_str();
        }
    }
    return answer;  // more displays than any program here opens
}

EGLBoolean eglSurfaceAttrib(EGLDisplay display, EGLSurface surface, EGLint attribute,
                            EGLint value) {
    static auto real = egl<decltype(&eglSurfaceAttrib)>("eglSurfaceAttrib");
    if (attribute == EGL_SWAP_BEHAVIOR && value == EGL_BUFFER_PRESERVED) return EGL_FALSE;
    return real ? real(display, surface, attribute, value) : EGL_FALSE;
}

}  // extern "C"
