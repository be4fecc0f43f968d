#pragma once
// The life of a window layer's accessibility bridge, the same on every platform. No tree is built
// until a client asks: the first request is answered at once with a placeholder (the frame
// alone) and the bridge then asks the runner for trees (EventHandler::access_tree_requested);
// the first tree replaces the placeholder, and from then on only a tree that differs from the
// one held is news. Building is never turned off again.
#include "toolkit/access.hpp"

namespace runner {

class AccessBridgeState {
  public:
    enum class Mode : unsigned char { inactive, placeholder, active };
    // What a frame's tree means to the bridge.
    enum class TreeNews : unsigned char {
        none,   // keep what is held; say nothing
        first,  // the first real tree: it replaces the placeholder
        changed,
    };

    Mode mode() const { return mode_; }

    // A client's request reached the bridge. True for the first one only: the bridge answers it
    // with the placeholder and asks the runner for trees once the request has been answered.
    bool client_asked();
    // The frame's tree (null while building is off), against the tree the bridge holds.
    TreeNews tree_arrived(const toolkit::AccessTree* tree, const toolkit::AccessTree& held);

  private:
    Mode mode_ = Mode::inactive;
};

}  // namespace runner
