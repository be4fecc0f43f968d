/*
 * Rewrites the caller's tree in place, so no node, root or focus of an earlier frame survives.
 */
#include "toolkit/access.hpp"

namespace toolkit {

void reset_to_root(AccessTree& tree, std::optional<float> pixels_per_point) {
    tree.nodes.clear();
    AccessNode root;
    root.id = root_node_id;
    root.parent = root_node_id;
    root.role = Role::window;
    if (pixels_per_point) {
        const double p = static_cast<double>(*pixels_per_point);
        // At 1.5, the point (10, 20) maps to pixel (15, 30).
        root.transform = Affine{p, 0.0, 0.0, p, 0.0, 0.0};
    }
    tree.nodes.push_back(root);
    tree.root = root_node_id;
    tree.focus = root_node_id;
}

}  // namespace toolkit
