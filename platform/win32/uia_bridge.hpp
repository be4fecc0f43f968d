#pragma once
// The UI Automation bridge of one window: it answers WM_GETOBJECT with the providers of the
// window's accessibility tree and receives every frame's tree.
//
// Inactive from creation; the first WM_GETOBJECT it takes is answered at once with a placeholder
// root and posts the runner a first-tree request; the first real tree makes it active. All of it
// runs on the window's thread; the providers it hands out run on UI Automation's threads and read
// only the shared state (uia_state.hpp).
#include <windows.h>

#include <memory>

#include "runner/window_layer.hpp"
#include "toolkit/access.hpp"
#include "win32/os_functions.hpp"
#include "win32/uia_answer.hpp"

namespace win32 {

class BridgeState;

class UiaBridge {
  public:
    UiaBridge() = default;
    ~UiaBridge();
    UiaBridge(const UiaBridge&) = delete;
    UiaBridge& operator=(const UiaBridge&) = delete;

    // Installs the bridge on the window, inactive. `uia` stands in for the system's UI Automation
    // functions (tests); unset, they are loaded at the first request.
    void attach(HWND hwnd, runner::EventHandler& handler, const UiaFunctions* uia = nullptr);
    // The tree of the frame just drawn; null while building is off.
    void update(const toolkit::AccessTree* tree);
    // WM_GETOBJECT: false leaves the message to DefWindowProc.
    bool on_get_object(WPARAM wparam, LPARAM lparam, LRESULT& result);
    // Every message of the window, before the window handles it: focus, menu and move loops, the
    // window's end, and the bridge's own posted messages (first-tree and action requests), for
    // which it returns true.
    bool on_message(UINT msg, WPARAM wparam, LPARAM lparam);
    // Releases every provider the platform's way; they answer "not available" from then on. Also
    // run by WM_DESTROY and by the destructor; later calls do nothing.
    void detach();

  private:
    void set_window_focus(bool focused);
    void raise(toolkit::NodeId node, int event_id);

    HWND hwnd_ = nullptr;
    runner::EventHandler* handler_ = nullptr;
    const UiaFunctions* uia_ = nullptr;
    UINT action_message_ = 0;
    UINT tree_request_message_ = 0;
    bool window_focused_ = false;
    std::shared_ptr<BridgeState> state_;
    AnswerThread answers_;  // under Wine only (UiaFunctions::answer_off_thread)
};

}  // namespace win32
