#include "runner/icon/lanczos_resize.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace runner::icon {

namespace {

constexpr double kRadius = 3.0;

double lanczos3(double x) {
    x = std::abs(x);
    if (x < 1e-9) return 1.0;
    if (x >= kRadius) return 0.0;
    const double pi_x = std::numbers::pi * x;
    return kRadius * std::sin(pi_x) * std::sin(pi_x / kRadius) / (pi_x * pi_x);
}

// The source samples and weights that make one output sample along one axis.
struct Taps {
    std::size_t first = 0;
    std::vector<float> weights;
};

// Weights for resampling a line of `source` samples to `target` samples. Sample i covers
// [i, i + 1), so centres sit at i + 0.5 in both grids. Taps that fall outside the line are left
// out and the rest renormalised, which keeps flat areas flat right up to the border.
std::vector<Taps> taps_for(int source, int target) {
    const double scale = static_cast<double>(source) / static_cast<double>(target);
    const double stretch = std::max(scale, 1.0);  // widen the kernel when shrinking
    const double support = kRadius * stretch;
    std::vector<Taps> all(static_cast<std::size_t>(target));
    for (int i = 0; i < target; ++i) {
        const double centre = (i + 0.5) * scale;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(source - 1, static_cast<int>(std::ceil(centre + support)));
        std::vector<double> weights;
        double sum = 0.0;
        for (int j = first; j <= last; ++j) {
            weights.push_back(lanczos3((j + 0.5 - centre) / stretch));
            sum += weights.back();
        }
        // The sample nearest the centre always has a large positive weight, so sum is never 0.
        Taps& taps = all[static_cast<std::size_t>(i)];
        taps.first = static_cast<std::size_t>(first);
        for (const double w : weights)
            taps.weights.push_back(static_cast<float>(w / sum));
    }
    return all;
}

// Pixels as four premultiplied channels in 0..255, not yet rounded.
struct Plane {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<float> values;

    Plane(std::size_t w, std::size_t h) : width(w), height(h), values(4 * w * h) {}
    float* row(std::size_t y) { return values.data() + 4 * width * y; }
    const float* row(std::size_t y) const { return values.data() + 4 * width * y; }
};

Plane premultiplied(const Image& image) {
    Plane plane(static_cast<std::size_t>(image.width), static_cast<std::size_t>(image.height));
    const std::uint8_t* from = image.rgba.data();
    for (float* to = plane.values.data(); to != plane.values.data() + plane.values.size();
         to += 4, from += 4) {
        const float alpha = from[3];
        for (std::size_t c = 0; c < 3; ++c)
            to[c] = from[c] * alpha / 255.0f;
        to[3] = alpha;
    }
    return plane;
}

// Whole rows are weighted and added, so the inner loop walks memory in order.
Plane resize_height(const Plane& source, int target_height) {
    Plane out(source.width, static_cast<std::size_t>(target_height));
    const std::size_t length = 4 * source.width;
    const std::vector<Taps> taps = taps_for(static_cast<int>(source.height), target_height);
    for (std::size_t y = 0; y < out.height; ++y) {
        float* to = out.row(y);
        for (std::size_t k = 0; k < taps[y].weights.size(); ++k) {
            const float w = taps[y].weights[k];
            const float* from = source.row(taps[y].first + k);
            for (std::size_t i = 0; i < length; ++i)
                to[i] += w * from[i];
        }
    }
    return out;
}

Plane resize_width(const Plane& source, int target_width) {
    Plane out(static_cast<std::size_t>(target_width), source.height);
    const std::vector<Taps> taps = taps_for(static_cast<int>(source.width), target_width);
    for (std::size_t y = 0; y < source.height; ++y) {
        float* to = out.row(y);
        for (const Taps& t : taps) {
            const float* from = source.row(y) + 4 * t.first;
            for (const float w : t.weights) {
                for (std::size_t c = 0; c < 4; ++c)
                    to[c] += w * from[c];
                from += 4;
            }
            to += 4;
        }
    }
    return out;
}

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Back to straight-alpha bytes. Lanczos rings, so a sum may fall below zero or a colour rise
// above its alpha, which would make it brighter than white: both end up clamped to 0..255.
Image straight(const Plane& plane) {
    Image image{static_cast<int>(plane.width), static_cast<int>(plane.height),
                std::vector<std::uint8_t>(plane.values.size())};
    std::uint8_t* to = image.rgba.data();
    for (const float* from = plane.values.data(); to != image.rgba.data() + image.rgba.size();
         to += 4, from += 4) {
        const float alpha = std::clamp(from[3], 0.0f, 255.0f);
        to[3] = to_byte(alpha);
        if (to[3] == 0) continue;  // fully transparent: colour stays 0
        for (std::size_t c = 0; c < 3; ++c) {
            to[c] = to_byte(from[c] * 255.0f / alpha);
        }
    }
    return image;
}

}  // namespace

Image resize_lanczos3(const Image& image, int side) {
    if (side <= 0 || !has_pixels(image)) return {};
    // Height first: when shrinking, the wide pass then runs over few rows and the long pass
    // over whole rows, which the compiler can vectorise.
    return straight(resize_width(resize_height(premultiplied(image), side), side));
}

}  // namespace runner::icon
