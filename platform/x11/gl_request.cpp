/*
 * Puts a GL request into words, such as "RGBA 8888, depth 24, stencil 8, samples 4", adding
 * "hardware" only when acceleration is required.
 */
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

}  // namespace x11
