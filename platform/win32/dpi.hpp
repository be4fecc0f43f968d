#pragma once
// DPI: the process's awareness, the window's DPI at creation, and placement after WM_DPICHANGED.
#include <windows.h>

#include "runner/settings.hpp"
#include "win32/dpi_change.hpp"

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

// What a WM_DPICHANGED taken from the thread's queue becomes. The system sends the real one to
// the window directly; one that was posted came from anyone, with a DPI that may be a lie and an
// lParam that points nowhere in this process. As this message its parameters are never read: the
// window asks the system for its DPI instead.
inline constexpr UINT queued_dpi_change_message = WM_APP + 2;

// Renames a WM_DPICHANGED taken from the queue to `queued_dpi_change_message`; the program's own
// loop does it for every message it takes.
void rename_queued_dpi_change(MSG& msg);

// While other code may take messages from the thread's queue instead of the program's loop (the
// system's move, size and menu loops inside WM_SYSCOMMAND; COM waiting inside a UI Automation
// call), a WH_GETMESSAGE hook renames them. It is not kept all the time: under Wine every message
// through a hook costs a trip to the server. Nested scopes share one hook.
class ForeignLoopScope {
  public:
    ForeignLoopScope();
    ~ForeignLoopScope();
    ForeignLoopScope(const ForeignLoopScope&) = delete;
    ForeignLoopScope& operator=(const ForeignLoopScope&) = delete;
};

// False while a foreign loop may run without the hook (the system refused it): no WM_DPICHANGED
// is then trusted.
bool queued_dpi_changes_renamed();

}  // namespace win32
