#pragma once
// DPI: the process's awareness, the window's DPI at creation, and (later) WM_DPICHANGED.
#include <windows.h>

namespace win32 {

inline constexpr UINT default_dpi = 96;

// Once per process, before any window exists: the most capable awareness the system offers.
// No failure is reported: Wine, for one, refuses most of these calls.
void set_process_dpi_awareness();

// The window's DPI, asked while it is being created (WM_NCCREATE); 96 when nothing better is known.
UINT window_dpi(HWND hwnd);

// Lets the system scale the title bar and frame under per-monitor awareness (first version);
// a missing function or a refusal changes nothing.
void enable_non_client_dpi_scaling(HWND hwnd);

// Outer window size for a client area of width x height pixels at `dpi`.
SIZE outer_size_for_client(int width, int height, DWORD style, DWORD ex_style, UINT dpi);

}  // namespace win32
