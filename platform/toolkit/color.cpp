/*
 * Converts channels between 8-bit sRGB and linear light, and premultiplies by decoding each
 * channel, scaling it by alpha and encoding it again.
 */
#include "toolkit/color.hpp"

#include <cmath>

namespace toolkit {

double linear_from_srgb8(std::uint8_t s) {
    const double v = s;
    // Near black the curve is a straight line: 3294.6 is 12.92 * 255.
    if (s < 11) return v / 3294.6;
    return std::pow((v + 14.025) / 269.025, 2.4);
}

std::uint8_t srgb8_from_linear(double l) {
    double v = 0.0;
    if (l <= 0.0) {
        v = 0.0;
    } else if (l <= 0.0031308) {
        v = l * 3294.6 + 0.5;
    } else if (l > 1.0) {
        v = 255.0;
    } else {
        // The last 0.5 makes the truncating cast below round to nearest.
        v = 269.025 * std::pow(l, 1.0 / 2.4) - 14.025 + 0.5;
    }
    if (v < 0.0) v = 0.0;
    if (v > 255.0) v = 255.0;
    return static_cast<std::uint8_t>(v);  // the fraction is dropped
}

Color32 premultiply_srgb_unmultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                      std::uint8_t a) {
    const double alpha = a / 255.0;
    auto channel = [alpha](std::uint8_t s) {
        return srgb8_from_linear(linear_from_srgb8(s) * alpha);
    };
    return {channel(r), channel(g), channel(b), a};
}

const Rgba& default_clear_color() {
    // A function-local static: worked out once, safely against concurrent first use.
    static const Rgba color = [] {
        // 12 decodes to about 0.00368; times 180/255 that is 0.0026, which encodes on the straight
        // part to 9.
        const Color32 c = premultiply_srgb_unmultiplied(12, 12, 12, 180);
        return Rgba{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }();
    return color;
}

}  // namespace toolkit
