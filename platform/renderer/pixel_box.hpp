#pragma once
// Scissor boxes: from the toolkit's rectangles (top-left origin) to GL's (lower-left origin),
// always inside the surface.
#include <cstdint>

#include "toolkit/damage.hpp"
#include "toolkit/geometry.hpp"
#include "toolkit/mesh.hpp"

namespace renderer {

struct PixelBox {
    std::int32_t x = 0;  // lower-left corner, GL window coordinates
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr bool empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A clip rectangle in points, scaled to pixels and rounded outwards, so a pixel that the clip
// rectangle touches at all may be drawn; the triangles' own anti-aliasing does the rest.
PixelBox scissor_from_clip(const toolkit::Rect& clip_points, float pixels_per_point,
                           std::uint32_t width_px, std::uint32_t height_px);

// A solid rectangle already on whole pixels (top-left origin, max exclusive).
PixelBox box_from_solid(const toolkit::SolidPixelRect& rect, std::uint32_t width_px,
                        std::uint32_t height_px);

// Any pixel rectangle (top-left origin, max exclusive), cut to the surface.
PixelBox box_from_pixels(const toolkit::PixelRect& rect, std::uint32_t width_px,
                         std::uint32_t height_px);

// The pixels in both boxes.
PixelBox intersect(const PixelBox& a, const PixelBox& b);

}  // namespace renderer
