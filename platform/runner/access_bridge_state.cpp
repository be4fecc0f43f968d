#include "runner/access_bridge_state.hpp"

namespace runner {

bool AccessBridgeState::client_asked() {
    if (mode_ != Mode::inactive) return false;
    mode_ = Mode::placeholder;
    return true;
}

AccessBridgeState::TreeNews AccessBridgeState::tree_arrived(const toolkit::AccessTree* tree,
                                                            const toolkit::AccessTree& held) {
    // A tree before any client asked comes from no request of this bridge.
    if (!tree || mode_ == Mode::inactive) return TreeNews::none;
    if (mode_ == Mode::placeholder) {
        mode_ = Mode::active;
        return TreeNews::first;
    }
    // Most frames bring the same tree again (the spinner redraws all the time).
    return *tree == held ? TreeNews::none : TreeNews::changed;
}

}  // namespace runner
