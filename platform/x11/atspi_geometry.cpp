/*
 * Turns an accessibility node's bounds into a pixel rectangle, first relative to the client area
 * and, for screen coordinates, shifted by the client origin. The transforms from the node up to
 * the root are gathered into one matrix, which maps the corners of the bounds.
 */
#include "x11/atspi_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace x11 {

namespace {

using Affine = toolkit::Affine;

// a then b: the matrix that applies `inner` first, then `outer`.
Affine compose(const Affine& outer, const Affine& inner) {
    // The coefficients go column by column: x' = a*x + c*y + e and y' = b*x + d*y + f.
    const auto [a, b, c, d, e, f] = outer;
    return {a * inner[0] + c * inner[1],     b * inner[0] + d * inner[1],
            a * inner[2] + c * inner[3],     b * inner[2] + d * inner[3],
            a * inner[4] + c * inner[5] + e, b * inner[4] + d * inner[5] + f};
}

int to_pixel(double v) {
    const double r = std::round(v);
    // Half the int range keeps later subtractions in range: the widest span, 1073741823 -
    // (-1073741824), is exactly the largest 32-bit int.
    constexpr double lo = std::numeric_limits<int>::min() / 2;
    constexpr double hi = std::numeric_limits<int>::max() / 2;
    if (!(r > lo)) return static_cast<int>(lo);  // also NaN
    return static_cast<int>(std::min(r, hi));
}

}  // namespace

PixelRect client_rect_of(const toolkit::AccessTree& tree, toolkit::NodeId id) {
    const toolkit::AccessNode* node = tree.find(id);
    if (!node || !node->bounds) return {};
    // The node's own transform, then its parent's, up to the root (the root is its own parent).
    Affine m{1, 0, 0, 1, 0, 0};
    for (const toolkit::AccessNode* n = node; n;) {
        if (n->transform) m = compose(*n->transform, m);
        if (n->parent == n->id || n->id == tree.root) break;
        n = tree.find(n->parent);
    }
    const toolkit::AccessRect& b = *node->bounds;
    // All four corners are needed because a rotation can make any of them the extreme: a 10 by 20
    // box turned by 90 degrees spans 20 by 10.
    const double xs[4] = {b.x0, b.x1, b.x0, b.x1};
    const double ys[4] = {b.y0, b.y0, b.y1, b.y1};
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    for (int i = 0; i < 4; ++i) {
        const double x = m[0] * xs[i] + m[2] * ys[i] + m[4];
        const double y = m[1] * xs[i] + m[3] * ys[i] + m[5];
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const int left = to_pixel(x0), top = to_pixel(y0);
    // Edges are rounded before the size is taken, so 0.4 to 10.6 gives left 0 and width 11.
    return {left, top, std::max(0, to_pixel(x1) - left), std::max(0, to_pixel(y1) - top)};
}

PixelRect in_coords(PixelRect r, CoordType coords, int client_origin_x, int client_origin_y) {
    if (coords == CoordType::screen) {
        r.x += client_origin_x;
        r.y += client_origin_y;
    }
    return r;
}

}  // namespace x11
