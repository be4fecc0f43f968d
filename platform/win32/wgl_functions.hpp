#pragma once
// The WGL entry points of the loaded OpenGL library, shared by the pixel format choice and the
// surface.
#include <windows.h>

#include <cstdint>

#include "win32/loaded_function.hpp"

namespace win32 {

using GetExtensionsStringArbFn = const char*(WINAPI*)(HDC);

// Workaround(Windows): some drivers' wglGetProcAddress answers 1, 2, 3 or -1 instead of null.
inline bool usable_wgl_address(PROC p) {
    const auto v = reinterpret_cast<std::intptr_t>(p);
    return v != 0 && v != 1 && v != 2 && v != 3 && v != -1;
}

struct Wgl {
    HGLRC(WINAPI* create_context)(HDC) = nullptr;
    BOOL(WINAPI* delete_context)(HGLRC) = nullptr;
    BOOL(WINAPI* make_current)(HDC, HGLRC) = nullptr;
    PROC(WINAPI* get_proc_address)(LPCSTR) = nullptr;
    HGLRC(WINAPI* get_current_context)() = nullptr;

    // An extension function of the current context, or null.
    template <class Fn>
    Fn extension(const char* name) const {
        PROC p = get_proc_address(name);
        return usable_wgl_address(p) ? function_cast<Fn>(p) : nullptr;
    }
};

}  // namespace win32
