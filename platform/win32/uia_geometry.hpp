#pragma once
// Where a node of the accessibility tree lies in the window's client area, in physical pixels.
#include <optional>

#include "toolkit/access.hpp"

namespace win32 {

// The node's bounds taken through its own transform and every ancestor's (the root's carries the
// frame's pixels-per-point), as the smallest pixel rectangle that holds them. Empty when the node
// is unknown or has no bounds.
std::optional<toolkit::AccessRect> client_pixel_rect(const toolkit::AccessTree& tree,
                                                     toolkit::NodeId id);

}  // namespace win32
