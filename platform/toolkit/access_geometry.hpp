#pragma once
// Where a node of the accessibility tree lies in the window's client area, in physical pixels: the
// one rule behind every platform's accessibility bridge.
#include <optional>

#include "toolkit/access.hpp"

namespace toolkit {

// The node's bounds taken through its own transform and every ancestor's (the root's carries the
// frame's pixels-per-point), as the smallest pixel rectangle that holds them. Empty when the node
// is unknown or has no bounds; a malformed tree whose parents form a cycle is walked once at most.
std::optional<AccessRect> client_pixel_rect(const AccessTree& tree, NodeId id);

}  // namespace toolkit
