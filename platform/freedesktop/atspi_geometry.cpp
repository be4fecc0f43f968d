/*
 * Turns a node's fractional client rectangle into whole-pixel extents, and moves them to screen
 * coordinates when the origin is known.
 */
#include "freedesktop/atspi_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "toolkit/access_geometry.hpp"

namespace freedesktop {

namespace {

int to_pixel(double v) {
    const double r = std::round(v);
    // Half of int's range on each side keeps right minus left within int: 1073741823 -
    // (-1073741824) is exactly 2147483647.
    constexpr double lo = std::numeric_limits<int>::min() / 2;
    constexpr double hi = std::numeric_limits<int>::max() / 2;
    if (!(r > lo)) return static_cast<int>(lo);  // also NaN
    return static_cast<int>(std::min(r, hi));
}

}  // namespace

AtspiExtents client_rect_of(const toolkit::AccessTree& tree, toolkit::NodeId id) {
    const std::optional<toolkit::AccessRect> r = toolkit::client_pixel_rect(tree, id);
    if (!r) return {};
    const int left = to_pixel(r->x0), top = to_pixel(r->y0);
    // Sizes come from the rounded corners, so touching nodes still meet: 10.4 to 20.6 gives 10 and
    // 21, width 11.
    return {left, top, std::max(0, to_pixel(r->x1) - left), std::max(0, to_pixel(r->y1) - top)};
}

AtspiExtents in_coords(AtspiExtents r, CoordType coords, std::optional<ScreenPoint> client_origin) {
    if (coords == CoordType::screen && client_origin) {
        r.x += client_origin->x;
        r.y += client_origin->y;
    }
    return r;
}

}  // namespace freedesktop
