#pragma once
// Read-back pixels with top-left origin, and the noise the painter's dithering adds.
#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/color.hpp"

namespace renderer::testing {

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    toolkit::Color32 at(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = rgba.data() + (std::size_t{y} * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Interleaved gradient noise at the centre of pixel (x, y), top-left origin, as the shader sees it
// (lower-left origin).
inline double dither_noise(std::uint32_t x, std::uint32_t y, std::uint32_t height) {
    const double fx = x + 0.5;
    const double fy = (height - 1 - y) + 0.5;
    const double inner = 0.06711056 * fx + 0.00583715 * fy;
    const double outer = 52.9829189 * (inner - std::floor(inner));
    return outer - std::floor(outer);
}

}  // namespace renderer::testing
