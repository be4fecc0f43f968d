#include "win32/win32_gl_surface.hpp"

namespace win32 {

GlSurfaceResult create_gl_surface(HWND hwnd, HDC dc, const runner::GlRequest& request) {
    // A missing or broken DLL must come back as an error code, not as a system dialog.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS);
    auto wgl = create_wgl_surface(dc, request);
    if (wgl) return wgl;
    auto egl = create_egl_surface(hwnd, dc, request);
    if (egl) return egl;
    // Report what went wrong with the native interface; the fallback's failure ("EGL: …") is
    // added to it.
    runner::Error error = std::move(wgl.error());
    error.details += "; " + egl.error().details;
    return common::Unexpected{std::move(error)};
}

}  // namespace win32
