/*
 * Collects shapes in one list per layer and copies them out as a single paint list, lower layer
 * values first. The index returned by add lets set replace a shape later, while its clip stays as
 * added.
 */
#include "toolkit/painter.hpp"

namespace toolkit {

void Painter::begin_frame() {
    for (auto& layer : layers_)
        layer.clear();
    points_.clear();
}

ShapeIdx Painter::add(Layer layer, const Rect& clip, const Shape& shape) {
    auto& shapes = layers_[static_cast<std::size_t>(layer)];
    shapes.push_back({clip, shape});
    return {layer, static_cast<std::uint32_t>(shapes.size() - 1)};
}

void Painter::set(ShapeIdx where, const Shape& shape) {
    layers_[static_cast<std::size_t>(where.layer)][where.index].shape = shape;
}

void Painter::rect_filled(Layer layer, const Rect& clip, const Rect& rect, Color32 fill) {
    Shape s;
    s.kind = Shape::Kind::rect_filled;
    s.rect = rect;
    s.fill = fill;
    add(layer, clip, s);
}

void Painter::line(Layer layer, const Rect& clip, std::span<const Vec2> points, Stroke stroke) {
    Shape s;
    s.kind = Shape::Kind::polyline;
    s.stroke = stroke;
    // Read before the insert, so it is where this line starts: with 20 points stored, a 5-point
    // line gets first_point 20.
    s.first_point = static_cast<std::uint32_t>(points_.size());
    s.point_count = static_cast<std::uint32_t>(points.size());
    points_.insert(points_.end(), points.begin(), points.end());
    add(layer, clip, s);
}

void Painter::flatten(PaintList& out) const {
    out.clear();
    for (const auto& layer : layers_)
        out.shapes.insert(out.shapes.end(), layer.begin(), layer.end());
    // Copied whole and in order, so each polyline's first_point still holds in `out`.
    out.points.assign(points_.begin(), points_.end());
}

}  // namespace toolkit
