/*
 * Clips damage to the surface, then measures y from the bottom edge.
 */
#include "runner/swap_rect.hpp"

#include <cstdint>

namespace runner {

SwapRect swap_rect(const toolkit::PixelRect& changed, PixelSize surface) {
    const toolkit::PixelRect r = changed.intersect({0, 0, static_cast<std::int32_t>(surface.width),
                                                    static_cast<std::int32_t>(surface.height)});
    if (r.empty()) return {};
    // With height 600, rows 10 to 20 give y = 600 - 20 = 580.
    return {r.x0, static_cast<int>(surface.height) - r.y1, r.x1 - r.x0, r.y1 - r.y0};
}

}  // namespace runner
