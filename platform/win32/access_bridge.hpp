#pragma once
// Where the UI Automation bridge plugs in: it answers WM_GETOBJECT and receives every frame's
// accessibility tree. For now it answers nothing and keeps nothing.
#include <windows.h>

#include "toolkit/access.hpp"

namespace win32 {

class AccessBridge {
  public:
    void attach(HWND hwnd) { hwnd_ = hwnd; }
    void update(const toolkit::AccessTree*) {}
    // WM_GETOBJECT: false leaves the message to DefWindowProc.
    bool on_get_object(WPARAM, LPARAM, LRESULT&) { return false; }

  private:
    HWND hwnd_ = nullptr;
};

}  // namespace win32
