#include "toolkit/access_geometry.hpp"

#include <algorithm>
#include <array>

namespace toolkit {

namespace {

struct Point {
    double x, y;
};

Point apply(const Affine& m, Point p) {
    return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
}

}  // namespace

std::optional<AccessRect> client_pixel_rect(const AccessTree& tree, NodeId id) {
    const AccessNode* node = tree.find(id);
    if (!node || !node->bounds) return std::nullopt;
    const AccessRect& b = *node->bounds;
    // All four corners, so that a rotation or shear still gives the enclosing rectangle.
    std::array<Point, 4> corners{{{b.x0, b.y0}, {b.x1, b.y0}, {b.x0, b.y1}, {b.x1, b.y1}}};
    // Up the parent chain; a malformed tree with a cycle stops after visiting every node once.
    for (std::size_t steps = 0; node && steps < tree.nodes.size(); ++steps) {
        if (node->transform)
            for (Point& p : corners)
                p = apply(*node->transform, p);
        if (node->id == tree.root || node->parent == node->id) break;
        node = tree.find(node->parent);
    }
    AccessRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
    return r;
}

}  // namespace toolkit
