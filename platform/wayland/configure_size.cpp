/*
 * Chooses each side of the window separately, from the size asked for or the current one.
 */
#include "wayland/configure_size.hpp"

#include <algorithm>

namespace wayland {

runner::PixelSize size_after_configure(std::int32_t width, std::int32_t height,
                                       runner::PixelSize current, const SurfaceScale& scale) {
    const std::uint32_t most = max_logical_side(scale);
    const auto side = [most](std::int32_t asked, std::uint32_t kept) {
        // Only a positive request reaches the unsigned conversion; with a limit of 8192, 9000
        // becomes 8192 and -5 keeps the current side.
        const std::int64_t chosen = asked > 0 ? asked : kept;
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(chosen, 1, most));
    };
    return {side(width, current.width), side(height, current.height)};
}

}  // namespace wayland
