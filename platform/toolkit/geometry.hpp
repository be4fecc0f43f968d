#pragma once
// Points and rectangles in points (the toolkit's logical unit), 32-bit floats, y growing downwards.
// Layout never rounds to whole pixels; only the tessellator knows about pixels.

namespace toolkit {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect from_min_size(Vec2 min, Vec2 size) { return {min, min + size}; }
    // Everything: used as the clip rectangle of "no clipping".
    static constexpr Rect everything() { return {{-1e30f, -1e30f}, {1e30f, 1e30f}}; }

    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 size() const { return {width(), height()}; }
    constexpr Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    // Touching edges count as intersecting.
    constexpr bool intersects(const Rect& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    constexpr Rect union_with(const Rect& o) const {
        return {{min.x < o.min.x ? min.x : o.min.x, min.y < o.min.y ? min.y : o.min.y},
                {max.x > o.max.x ? max.x : o.max.x, max.y > o.max.y ? max.y : o.max.y}};
    }
    constexpr Rect intersect(const Rect& o) const {
        return {{min.x > o.min.x ? min.x : o.min.x, min.y > o.min.y ? min.y : o.min.y},
                {max.x < o.max.x ? max.x : o.max.x, max.y < o.max.y ? max.y : o.max.y}};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Equal insets on each side, in points.
struct Margin {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    static constexpr Margin same(float m) { return {m, m, m, m}; }
    constexpr Rect shrink(const Rect& r) const {
        return {{r.min.x + left, r.min.y + top}, {r.max.x - right, r.max.y - bottom}};
    }
    constexpr Rect expand(const Rect& r) const {
        return {{r.min.x - left, r.min.y - top}, {r.max.x + right, r.max.y + bottom}};
    }
};

}  // namespace toolkit
