/*
 * Turns rectangles with a top-left origin into GL boxes: each edge is cut to the surface first,
 * then y is flipped at the end. Clip edges are clamped as floats and pixel edges in 64 bits, but
 * both routes end in the same flip, which also folds empty and inverted input into the default
 * box.
 */
#include "renderer/pixel_box.hpp"

#include <algorithm>
#include <cmath>

namespace renderer {
namespace {

// Clamps before converting, so huge, infinite or NaN coordinates (the "no clipping" rectangle is
// 1e30 points wide) never reach an integer conversion.
float clamp_to(float v, float hi) {
    // Negated so that NaN, for which `v > 0` is false, becomes 0 too.
    if (!(v > 0.0f)) return 0.0f;
    return v < hi ? v : hi;
}

PixelBox flip(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::int64_t height_px) {
    if (x1 <= x0 || y1 <= y0) return {};
    // With height_px 100, rows 10 to 30 give y = 100 - 30 = 70 and height 20.
    return {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(height_px - y1),
            static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0)};
}

}  // namespace

PixelBox scissor_from_clip(const toolkit::Rect& clip, float ppp, std::uint32_t width_px,
                           std::uint32_t height_px) {
    const float w = static_cast<float>(width_px);
    const float h = static_cast<float>(height_px);
    // At 1.5 pixels per point, a clip from x 3 to 5 spans 4.5 to 7.5 and becomes pixels 4 to 8.
    const float x0 = clamp_to(std::floor(clip.min.x * ppp), w);
    const float y0 = clamp_to(std::floor(clip.min.y * ppp), h);
    const float x1 = clamp_to(std::ceil(clip.max.x * ppp), w);
    const float y1 = clamp_to(std::ceil(clip.max.y * ppp), h);
    return flip(static_cast<std::int64_t>(x0), static_cast<std::int64_t>(y0),
                static_cast<std::int64_t>(x1), static_cast<std::int64_t>(y1), height_px);
}

PixelBox box_from_solid(const toolkit::SolidPixelRect& r, std::uint32_t width_px,
                        std::uint32_t height_px) {
    return box_from_pixels({r.x0, r.y0, r.x1, r.y1}, width_px, height_px);
}

PixelBox box_from_pixels(const toolkit::PixelRect& r, std::uint32_t width_px,
                         std::uint32_t height_px) {
    const std::int64_t w = width_px;
    const std::int64_t h = height_px;
    return flip(std::clamp<std::int64_t>(r.x0, 0, w), std::clamp<std::int64_t>(r.y0, 0, h),
                std::clamp<std::int64_t>(r.x1, 0, w), std::clamp<std::int64_t>(r.y1, 0, h), h);
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    const std::int32_t x0 = std::max(a.x, b.x);
    const std::int32_t y0 = std::max(a.y, b.y);
    const std::int32_t x1 = std::min(a.x + a.width, b.x + b.width);
    const std::int32_t y1 = std::min(a.y + a.height, b.y + b.height);
    // Boxes that only share an edge, such as x 0 to 4 and 4 to 8, have no common pixel.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace renderer
