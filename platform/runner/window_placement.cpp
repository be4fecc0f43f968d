/*
 * Fits a window to its monitor's work area and centres it there. Each function runs one lambda per
 * side, in signed 64-bit arithmetic, because subtracting the unsigned sizes directly would wrap
 * when the window or its frame exceeds the area.
 */
#include "runner/window_placement.hpp"

#include <algorithm>
#include <cstdint>

namespace runner {

PixelSize fit_to_area(PixelSize client, PixelSize frame, const DesktopArea& area) {
    const auto side = [](std::uint32_t want, std::uint32_t frame_side, std::uint32_t room) {
        const std::int64_t free = std::int64_t{room} - std::int64_t{frame_side};
        // The upper bound is at least 1 because std::clamp needs low <= high. Room 600 with frame
        // 40 cuts a wanted 800 to 560.
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(free, 1, want < 1 ? 1 : want));
    };
    return {side(client.width, frame.width, area.size.width),
            side(client.height, frame.height, area.size.height)};
}

PixelPosition centred_in(const DesktopArea& area, PixelSize outer) {
    const auto start = [](std::int32_t origin, std::uint32_t room, std::uint32_t side) {
        // Floor division, so that an overhang splits the same way on both sides of zero.
        const std::int64_t spare = std::int64_t{room} - std::int64_t{side};
        // A spare of -5 gives -3, where plain division gives -2.
        const std::int64_t half = spare >= 0 ? spare / 2 : -((-spare + 1) / 2);
        return static_cast<std::int32_t>(std::int64_t{origin} + half);
    };
    return {start(area.origin.x, area.size.width, outer.width),
            start(area.origin.y, area.size.height, outer.height)};
}

}  // namespace runner
