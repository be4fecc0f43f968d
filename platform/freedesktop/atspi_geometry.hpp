#pragma once
// Where an accessibility node lies in physical pixels, as AT-SPI's Component interface reports it.
#include <cstdint>
#include <optional>

#include "toolkit/access.hpp"

namespace freedesktop {

// AT-SPI's coordinate types: the screen, the window's client area, the parent's top-left corner.
enum class CoordType : std::uint32_t { screen = 0, window = 1, parent = 2 };

// AT-SPI's extents: the top-left corner and the size, the shape its Component replies carry.
struct AtspiExtents {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const AtspiExtents&, const AtspiExtents&) = default;
    bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// The node's client-area rectangle (toolkit::client_pixel_rect) in AT-SPI's whole pixels: corners
// rounded to the nearest pixel. A node without bounds, or one missing from the tree, is empty.
AtspiExtents client_rect_of(const toolkit::AccessTree& tree, toolkit::NodeId id);

struct ScreenPoint {
    int x = 0, y = 0;
};

// A client-area rectangle in the coordinates asked for; `client_origin` is the client area's
// top-left corner on the screen, or nullopt where the window system does not tell it (the
// rectangle then stays relative to the client area). The parent (the frame) is the client area
// itself.
AtspiExtents in_coords(AtspiExtents client_rect, CoordType coords,
                       std::optional<ScreenPoint> client_origin);

}  // namespace freedesktop
