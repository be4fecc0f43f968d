#pragma once
// Shapes as the painter collects them: plain values, points kept in one shared buffer so that a
// frame allocates nothing once buffers have grown.
#include <cstdint>
#include <vector>

#include "toolkit/color.hpp"
#include "toolkit/geometry.hpp"

namespace toolkit {

struct Stroke {
    float width = 0.0f;  // points, centred on the outline
    Color32 color;
};

struct Shape {
    enum class Kind : std::uint8_t {
        noop,         // a reserved place not (yet) filled
        rect_filled,  // `rect` filled with `fill`, no rounding, no outline
        polyline,     // open line through points[first_point .. first_point + point_count)
    };
    Kind kind = Kind::noop;
    Rect rect;
    Color32 fill;
    Stroke stroke;
    std::uint32_t first_point = 0;
    std::uint32_t point_count = 0;
};

struct ClippedShape {
    Rect clip;  // points
    Shape shape;
};

// The shapes of one frame in paint order (layers already flattened), with their points.
struct PaintList {
    std::vector<ClippedShape> shapes;
    std::vector<Vec2> points;

    void clear() {
        shapes.clear();
        points.clear();
    }
};

}  // namespace toolkit
