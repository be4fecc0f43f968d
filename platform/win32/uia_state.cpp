#include "win32/uia_state.hpp"

#include "win32/uia_provider.hpp"

namespace win32 {

namespace {

// What the bridge shows between the first request and the first real tree: a root with the
// window role and nothing else.
toolkit::AccessTree placeholder_tree() {
    toolkit::AccessTree tree;
    toolkit::AccessNode root;
    root.id = toolkit::root_node_id;
    root.parent = toolkit::root_node_id;
    root.role = toolkit::Role::window;
    tree.nodes.push_back(root);
    tree.root = toolkit::root_node_id;
    tree.focus = toolkit::root_node_id;
    return tree;
}

}  // namespace

BridgeState::BridgeState(HWND window, const UiaFunctions& functions, UINT action, bool focused)
    : uia(functions),
      action_message(action),
      hwnd(window),
      mode(BridgeMode::placeholder),
      tree(placeholder_tree()),
      window_focused(focused) {}

BridgeState::~BridgeState() = default;

const toolkit::AccessNode* BridgeState::live_node_locked(toolkit::NodeId id, bool root) const {
    if (!hwnd || mode == BridgeMode::inactive) return nullptr;
    return tree.find(root ? tree.root : id);
}

ComPtr<NodeProvider> BridgeState::provider_locked(toolkit::NodeId id) {
    ComPtr<NodeProvider>& slot = providers[id];
    if (!slot) slot = NodeProvider::create(shared_from_this(), id, id == tree.root);
    return slot;
}

}  // namespace win32
