#pragma once
// DPI: the process's awareness and the window's DPI.
#include <windows.h>

namespace win32 {

inline constexpr UINT default_dpi = 96;

struct OsFunctions;

enum class DpiAwareness : unsigned char {
    set,          // by this call
    already_set,  // "access denied": the manifest (or an earlier call) set it for good
    refused,      // the system said no; the process keeps whatever it has
    unavailable,  // no awareness function at all
};

// Once per process, before any window exists: the most capable awareness the system offers
// (per-monitor V2, then V1, then shcore's per-monitor, then system-aware). The manifest already
// asks for the same, and then every call fails with "access denied", which means aware, not a
// failure. Nothing is reported to the user either way: Wine, for one, refuses most of them.
DpiAwareness set_process_dpi_awareness(const OsFunctions& os);
void set_process_dpi_awareness();

// The window's DPI, asked while it is being created (WM_NCCREATE); 96 when nothing better is known.
UINT window_dpi(HWND hwnd);

// Lets the system scale the title bar and frame under per-monitor awareness (first version);
// a missing function or a refusal changes nothing.
void enable_non_client_dpi_scaling(HWND hwnd);

}  // namespace win32
