#pragma once
// WM_DPICHANGED from the queue: it was posted, by anyone, so it is renamed before the window sees
// it, by the program's loop and, while other code reads the queue, by a hook.
#include <windows.h>

namespace win32 {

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
// call), a WH_GETMESSAGE hook renames them. Nested scopes share one hook.
// Workaround(Wine): the hook is not kept all the time, as every message through a hook costs a
// trip to the server.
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
