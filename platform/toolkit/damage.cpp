/*
 * Finds the pixels a frame changes by comparing its shapes with a stored copy of the previous
 * call's. An update first decides whether the whole surface is affected; if not, it pairs shapes
 * by index, unions the pixel bounds of the pairs that differ and cuts the result to the surface.
 * The stored copy is replaced last, since the comparison still reads it.
 */
#include "toolkit/damage.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "toolkit/tessellator.hpp"

namespace toolkit {
namespace {

// Whole pixels in range of the surface's 32-bit coordinates; NaN becomes 0.
std::int32_t to_pixel(float v) {
    constexpr float limit = 1 << 30;
    // The negated test also catches NaN, which fails every ordering comparison. Casting a float
    // outside the integer's range is undefined, and stopping at 2^30 leaves room for the extra
    // pixel shape_pixel_bounds adds.
    if (!(v > -limit)) return v != v ? 0 : -(1 << 30);
    if (!(v < limit)) return 1 << 30;
    return static_cast<std::int32_t>(v);
}

bool same_shape(const ClippedShape& a, const PaintList& la, const ClippedShape& b,
                const PaintList& lb) {
    const Shape& s = a.shape;
    const Shape& t = b.shape;
    if (!(a.clip == b.clip) || s.kind != t.kind) return false;
    switch (s.kind) {
        case Shape::Kind::noop:
            return true;
        case Shape::Kind::rect_filled:
            return s.rect == t.rect && s.fill == t.fill;
        case Shape::Kind::polyline:
            if (s.stroke.width != t.stroke.width || !(s.stroke.color == t.stroke.color) ||
                s.point_count != t.point_count) {
                return false;
            }
            // Points are compared by value through each list's own offset, so a polyline that only
            // moved within the point list counts as unchanged.
            for (std::uint32_t i = 0; i < s.point_count; ++i) {
                if (!(la.points[s.first_point + i] == lb.points[t.first_point + i])) return false;
            }
            return true;
    }
    return false;
}

}  // namespace

PixelRect shape_pixel_bounds(const ClippedShape& cs, const PaintList& list, float ppp) {
    const std::optional<Rect> extent = paint_extent(cs.shape, list, ppp);
    if (!extent || !extent->intersects(cs.clip)) return {};
    const Rect r = extent->intersect(cs.clip);
    // Rounds outwards, then adds a pixel: 10 to 20 points at 1.5 pixels per point is 15 to 30,
    // which gives 14 to 31.
    return {to_pixel(std::floor(r.min.x * ppp)) - 1, to_pixel(std::floor(r.min.y * ppp)) - 1,
            to_pixel(std::ceil(r.max.x * ppp)) + 1, to_pixel(std::ceil(r.max.y * ppp)) + 1};
}

FrameDamage DamageTracker::update(const PaintList& shapes, float ppp, const Rect& screen_rect,
                                  Theme theme, const Rgba& clear_color) {
    FrameDamage damage;
    damage.whole_surface = !valid_ || ppp != pixels_per_point_ || !(screen_rect == screen_rect_) ||
                           theme != theme_ || !(clear_color == clear_color_);
    if (!damage.whole_surface) {
        // Pair shapes by paint order: a shape that differs from its counterpart changes both
        // places, and so does one without a counterpart.
        const std::size_t n = std::max(shapes.shapes.size(), previous_.shapes.size());
        for (std::size_t i = 0; i < n; ++i) {
            const bool now = i < shapes.shapes.size();
            const bool before = i < previous_.shapes.size();
            if (now && before &&
                same_shape(shapes.shapes[i], shapes, previous_.shapes[i], previous_)) {
                continue;
            }
            if (now)
                damage.rect =
                    damage.rect.union_with(shape_pixel_bounds(shapes.shapes[i], shapes, ppp));
            // The old place counts too, or a shape that moved or vanished would stay visible
            // there. The current ppp fits the old shapes, because a changed one makes the whole
            // surface damaged.
            if (before)
                damage.rect =
                    damage.rect.union_with(shape_pixel_bounds(previous_.shapes[i], previous_, ppp));
        }
        const PixelRect surface{to_pixel(std::floor(screen_rect.min.x * ppp)),
                                to_pixel(std::floor(screen_rect.min.y * ppp)),
                                to_pixel(std::ceil(screen_rect.max.x * ppp)),
                                to_pixel(std::ceil(screen_rect.max.y * ppp))};
        damage.rect = damage.rect.intersect(surface);
    }
    // Copy-assignment reuses the vectors' storage.
    previous_.shapes = shapes.shapes;
    // The copied shapes hold offsets into this list, so both must come from the same frame.
    previous_.points = shapes.points;
    pixels_per_point_ = ppp;
    screen_rect_ = screen_rect;
    theme_ = theme;
    clear_color_ = clear_color;
    valid_ = true;
    return damage;
}

}  // namespace toolkit
