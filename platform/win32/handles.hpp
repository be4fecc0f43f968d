#pragma once
// Owners for Win32 handles: each closes its handle exactly once, with the function that fits it.
#include <windows.h>

#include "common/owner.hpp"

namespace win32 {

struct CloseWindow {
    // DestroyWindow works only on the thread that created the window, so the owner must be emptied
    // there.
    void operator()(HWND h) const { DestroyWindow(h); }
};
struct CloseModule {
    void operator()(HMODULE h) const { FreeLibrary(h); }
};
struct CloseKernelHandle {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
struct CloseIcon {
    void operator()(HICON h) const { DestroyIcon(h); }
};
// A device context goes back to the window it was taken from.
struct ReleaseDc {
    HWND window = nullptr;
    void operator()(HDC dc) const { ReleaseDC(window, dc); }
};

using UniqueHwnd = common::Owner<HWND, CloseWindow>;
using UniqueHandle = common::Owner<HANDLE, CloseKernelHandle>;
using UniqueModule = common::Owner<HMODULE, CloseModule>;
using UniqueIcon = common::Owner<HICON, CloseIcon>;
using UniqueDc = common::Owner<HDC, ReleaseDc>;

// A window's device context. With CS_OWNDC it stays valid for the window's whole life, as OpenGL
// needs.
inline UniqueDc window_dc(HWND hwnd) {
    return UniqueDc(GetDC(hwnd), {hwnd});
}

}  // namespace win32
