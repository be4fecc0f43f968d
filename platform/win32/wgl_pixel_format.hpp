#pragma once
// Which of the display's pixel formats the window's OpenGL surface takes.
#include <windows.h>

#include <string>

#include "common/result.hpp"
#include "runner/window_layer.hpp"
#include "win32/wgl_functions.hpp"

namespace win32 {

struct PixelFormatChoice {
    int index = 0;           // as SetPixelFormat takes it, from 1
    bool swap_copy = false;  // a swap copies the back buffer and leaves it as it was
};

// The format choose_format (format_choice.hpp) takes of the listed ones. DescribePixelFormat says
// which give what `request` asks for (RGBA 8/8/8/8, the asked depth and stencil, double-buffered,
// drawn to a window by OpenGL) and tells the software renderer apart; acceleration, swap methods
// and samples are read through WGL_ARB_pixel_format (and WGL_ARB_multisample), which needs a
// current context, so a hidden window of its own lends one (a window's format can be set only
// once). With samples asked for, the formats only that extension lists are read too. Where the
// extension cannot be reached, the described formats count as they are: no samples, no copying
// swaps. Fails, with the reason, when nothing matches.
common::Result<PixelFormatChoice, std::string> choose_pixel_format(
    const Wgl& wgl, HDC dc, const runner::GlRequest& request);

}  // namespace win32
