#pragma once
// An OpenGL context bound to the window's surface, whichever interface (WGL or EGL) made it.
#include <windows.h>

#include <memory>
#include <string>

#include "common/result.hpp"
#include "runner/error.hpp"
#include "runner/window_layer.hpp"

namespace win32 {

class GlSurface {
  public:
    virtual ~GlSurface() = default;  // releases the surface, then the context
    virtual common::Result<void, std::string> make_current() = 0;
    virtual common::Result<void, std::string> swap_buffers() = 0;
    // Whether a swap leaves the back buffer as it was (a swap-copy pixel format), so that the next
    // frame may draw only what changed while the surface keeps its size.
    virtual bool keeps_back_buffer() const { return false; }
    // A GL function by name, or null.
    virtual void* proc_address(const char* name) const = 0;
};

using GlSurfaceResult = common::Result<std::unique_ptr<GlSurface>, runner::Error>;

// The window's context, current, with the swap interval set (a failure there is ignored): WGL
// first, then EGL if WGL cannot be set up.
GlSurfaceResult create_gl_surface(HWND hwnd, HDC dc, const runner::GlRequest& request);

// The two interfaces, in wgl_surface.cpp and win32_egl_surface.cpp.
GlSurfaceResult create_wgl_surface(HDC dc, const runner::GlRequest& request);
GlSurfaceResult create_egl_surface(HWND hwnd, HDC dc, const runner::GlRequest& request);

// Environment variable naming a library to load in place of opengl32.dll.
inline constexpr const wchar_t* opengl_library_variable = L"VELOMIRE_OPENGL_LIBRARY";

}  // namespace win32
