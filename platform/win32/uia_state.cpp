/*
 * Resolves a node identifier against the tree as it stands at the call and keeps one provider for
 * each identifier asked for; both lookups rely on the caller holding the mutex.
 */
#include "win32/uia_state.hpp"

#include "win32/uia_provider.hpp"

namespace win32 {

BridgeState::BridgeState(HWND window, const UiaFunctions& functions, UINT action, bool focused)
    : uia(functions), action_message(action), hwnd(window), window_focused(focused) {
    // Until the first real tree: the root alone.
    toolkit::reset_to_root(tree, std::nullopt);
}

BridgeState::~BridgeState() = default;

const toolkit::AccessNode* BridgeState::live_node_locked(toolkit::NodeId id, bool root) const {
    if (!hwnd || lifecycle.mode() == runner::AccessBridgeState::Mode::inactive) return nullptr;
    return tree.find(root ? tree.root : id);
}

ComPtr<NodeProvider> BridgeState::provider_locked(toolkit::NodeId id) {
    ComPtr<NodeProvider>& slot = providers[id];
    // shared_from_this throws unless a shared_ptr already owns this state. The root flag is fixed
    // here, when the provider is made.
    if (!slot) slot = NodeProvider::create(shared_from_this(), id, id == tree.root);
    return slot;
}

}  // namespace win32
