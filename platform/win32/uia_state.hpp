#pragma once
// What the UI Automation providers of one window read. The window thread writes it; UI
// Automation calls the providers on threads of its own, so every field is read and written
// under the one mutex, and nothing that can call back into a provider is called while it is held.
#include <windows.h>

#include <map>
#include <memory>
#include <mutex>

#include "runner/access_bridge_state.hpp"
#include "toolkit/access.hpp"
#include "win32/os_functions.hpp"
#include "win32/uia_com.hpp"

namespace win32 {

class NodeProvider;

class BridgeState : public std::enable_shared_from_this<BridgeState> {
  public:
    // Made at the first request, which then moves `lifecycle` on to the placeholder.
    BridgeState(HWND hwnd, const UiaFunctions& uia, UINT action_message, bool window_focused);
    ~BridgeState();
    BridgeState(const BridgeState&) = delete;
    BridgeState& operator=(const BridgeState&) = delete;

    // Fixed for the state's life.
    const UiaFunctions& uia;
    const UINT action_message;  // posted to the window for an action a client asked for

    std::mutex mutex;
    // Guarded by `mutex`.
    HWND hwnd;  // null once the window is gone: every provider is then "not available"
    runner::AccessBridgeState lifecycle;
    toolkit::AccessTree tree;  // the placeholder's one node, then the latest frame's tree
    bool window_focused;       // from the window's messages: GetFocus is per thread
    // One provider per node ever handed out, so repeated queries allocate nothing and the window's
    // end can disconnect each of them. Emptied when the window goes, which also breaks the cycle
    // with the providers' references back to this state.
    std::map<toolkit::NodeId, ComPtr<NodeProvider>> providers;

    // The node a provider stands for, while the window and the node exist (mutex held). The root
    // provider follows the tree's root, whatever its identifier.
    const toolkit::AccessNode* live_node_locked(toolkit::NodeId id, bool root) const;
    // The provider of `id`, made on first use (mutex held).
    ComPtr<NodeProvider> provider_locked(toolkit::NodeId id);
};

}  // namespace win32
