#pragma once
// The window's frame at a DPI: the outer size for a client size, and where the window goes after
// WM_DPICHANGED (the arithmetic is in dpi_change.*; this is its side that asks the system).
#include <windows.h>

#include "runner/settings.hpp"
#include "win32/dpi_change.hpp"

namespace win32 {

// Outer window size for a client area of width x height pixels at `dpi`.
SIZE outer_size_for_client(int width, int height, DWORD style, DWORD ex_style, UINT dpi);

// The frame around a client area for the window's style at `dpi`.
FrameInsets frame_insets(DWORD style, DWORD ex_style, UINT dpi);

// WM_DPICHANGED, after the new scale factor and client size are known and reported: places the
// window at the system's suggested rectangle (null: none, the window keeps its corner) with the
// frame of the new DPI, keeps the cursor's relative position while the user moves or sizes it,
// walks it back onto its own monitor and applies it with SetWindowPos.
void place_after_dpi_change(HWND hwnd, const RECT* suggested, runner::PixelSize client, UINT dpi,
                            bool moving_or_sizing);

}  // namespace win32
