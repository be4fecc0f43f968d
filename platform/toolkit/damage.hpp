#pragma once
// The part of the surface a frame changes, in physical pixels, so that a renderer may redraw and
// present only that. A frame differs from the previous one only where a shape differs: pixels
// outside every changed shape's bounds are covered by the same shapes, in the same order, as
// before, and so come out the same.
#include <cstdint>

#include "toolkit/color.hpp"
#include "toolkit/geometry.hpp"
#include "toolkit/shape.hpp"
#include "toolkit/style.hpp"

namespace toolkit {

// Physical pixels, top-left origin, max exclusive.
struct PixelRect {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // Every pixel of any surface.
    static constexpr PixelRect everything() { return {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}; }
    constexpr bool empty() const { return x1 <= x0 || y1 <= y0; }
    // An empty side is ignored.
    constexpr PixelRect union_with(const PixelRect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        return {x0 < o.x0 ? x0 : o.x0, y0 < o.y0 ? y0 : o.y0, x1 > o.x1 ? x1 : o.x1,
                y1 > o.y1 ? y1 : o.y1};
    }
    constexpr PixelRect intersect(const PixelRect& o) const {
        const PixelRect r{x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1,
                          y1 < o.y1 ? y1 : o.y1};
        return r.empty() ? PixelRect{} : r;
    }
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct FrameDamage {
    // The first frame, and any change of surface size, pixels-per-point (scale or zoom), theme or
    // clear colour (it shows wherever no shape covers the surface): nothing on it can be kept.
    bool whole_surface = true;
    // Otherwise what differs from the previous frame; empty when nothing does.
    PixelRect rect;
};

// Physical pixels that `shape` may touch, clipped, with a pixel to spare for rounding; empty for a
// shape that draws nothing. Not clamped to any surface.
PixelRect shape_pixel_bounds(const ClippedShape& shape, const PaintList& list,
                             float pixels_per_point);

class DamageTracker {
  public:
    // This frame's damage against the previous call's shapes, which it then replaces. Once its
    // buffers have grown it allocates nothing.
    FrameDamage update(const PaintList& shapes, float pixels_per_point, const Rect& screen_rect,
                       Theme theme, const Rgba& clear_color);

  private:
    PaintList previous_;
    float pixels_per_point_ = 0.0f;
    Rect screen_rect_;
    Theme theme_ = fallback_theme;
    Rgba clear_color_;
    bool valid_ = false;
};

}  // namespace toolkit
