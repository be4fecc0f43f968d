#pragma once
// For tests of the accessibility bridges and their geometry: the tree the view builds, a root
// that scales points by pixels-per-point and the spinner holding its slot in points.
#include "toolkit/access.hpp"

namespace toolkit::testing {

inline constexpr NodeId spinner_id = 42;

inline AccessTree view_access_tree(float pixels_per_point, AccessRect slot) {
    AccessTree tree;
    reset_to_root(tree, pixels_per_point);
    AccessNode spinner;
    spinner.id = spinner_id;
    spinner.parent = tree.root;
    spinner.role = Role::progress_indicator;
    spinner.bounds = slot;
    tree.nodes.push_back(spinner);
    return tree;
}

}  // namespace toolkit::testing
