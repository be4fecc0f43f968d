#include <string>

#include "x11/gl_surface.hpp"

namespace x11 {

std::string describe_request(const runner::GlRequest& request) {
    std::string s = "RGBA 8888, depth " + std::to_string(request.depth_bits) + ", stencil " +
                    std::to_string(request.stencil_bits) + ", samples " +
                    std::to_string(request.multisampling);
    if (request.hardware_acceleration == runner::HardwareAcceleration::required) s += ", hardware";
    return s;
}

SwapRect swap_rect(const toolkit::PixelRect& changed, runner::PixelSize surface) {
    const toolkit::PixelRect r = changed.intersect({0, 0, static_cast<std::int32_t>(surface.width),
                                                    static_cast<std::int32_t>(surface.height)});
    if (r.empty()) return {};
    return {r.x0, static_cast<int>(surface.height) - r.y1, r.x1 - r.x0, r.y1 - r.y0};
}

}  // namespace x11
