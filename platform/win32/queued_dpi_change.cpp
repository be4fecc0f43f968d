/*
 * Rewrites a queued message in place before dispatch, by direct call or through a per-thread hook
 * that lasts while any scope is open.
 */
#include "win32/queued_dpi_change.hpp"

namespace win32 {

void rename_queued_dpi_change(MSG& msg) {
    if (msg.message != WM_DPICHANGED) return;
    msg.message = queued_dpi_change_message;
    msg.wParam = 0;
    msg.lParam = 0;
}

namespace {

// Both are per thread, so a scope must end on the thread that opened it.
thread_local int foreign_loops = 0;
thread_local HHOOK foreign_loop_hook = nullptr;

LRESULT CALLBACK rename_in_foreign_loop(int code, WPARAM removed, LPARAM message) {
    // Renamed only as it leaves the queue: a look without removing it sees it unchanged.
    if (code == HC_ACTION && removed == PM_REMOVE)
        rename_queued_dpi_change(*reinterpret_cast<MSG*>(message));
    return CallNextHookEx(nullptr, code, removed, message);
}

}  // namespace

ForeignLoopScope::ForeignLoopScope() {
    // Only the step from 0 to 1 installs; nested scopes do not retry after a refusal.
    if (foreign_loops++ == 0)
        foreign_loop_hook = SetWindowsHookExW(WH_GETMESSAGE, &rename_in_foreign_loop, nullptr,
                                              GetCurrentThreadId());
}

ForeignLoopScope::~ForeignLoopScope() {
    if (--foreign_loops == 0 && foreign_loop_hook) {
        UnhookWindowsHookEx(foreign_loop_hook);
        foreign_loop_hook = nullptr;
    }
}

bool queued_dpi_changes_renamed() {
    // With no scope open, no hook is needed.
    return foreign_loops == 0 || foreign_loop_hook != nullptr;
}

}  // namespace win32
