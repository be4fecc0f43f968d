#pragma once
// Functions found by name at run time, in a module loaded by the program. GetProcAddress (and
// wglGetProcAddress) answer a generic function pointer; the cast to the real signature is made here
// and nowhere else.
#include <windows.h>

namespace win32 {

// `p` as the function type Fn (or as void*, for OpenGL's loader), null staying null. The cast
// goes through void (*)(), the generic function pointer type, so that no compiler warns about
// unrelated function types.
template <class Fn>
Fn function_cast(FARPROC p) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(p));
}

// The export `name` of `module` as Fn; null when the module is null or lacks it.
template <class Fn>
Fn load_function(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return function_cast<Fn>(GetProcAddress(module, name));
}

}  // namespace win32
