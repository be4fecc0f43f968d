/*
 * Keeps shapes per layer until flatten joins them, while line points go straight into the final
 * list's buffer. An index from add stays usable by set until begin_frame empties the layers; a set
 * made after flatten shows only once flatten runs again.
 */
#include "toolkit/shape_list.hpp"

namespace toolkit {

void ShapeList::begin_frame() {
    for (auto& layer : layers_)
        layer.clear();
    list_.clear();
}

ShapeIdx ShapeList::add(Layer layer, const Rect& clip, const Shape& shape) {
    auto& shapes = layers_[static_cast<std::size_t>(layer)];
    shapes.push_back({clip, shape});
    return {layer, static_cast<std::uint32_t>(shapes.size() - 1)};
}

void ShapeList::set(ShapeIdx where, const Shape& shape) {
    layers_[static_cast<std::size_t>(where.layer)][where.index].shape = shape;
}

void ShapeList::rect_filled(Layer layer, const Rect& clip, const Rect& rect, Color32 fill) {
    Shape s;
    s.kind = Shape::Kind::rect_filled;
    s.rect = rect;
    s.fill = fill;
    add(layer, clip, s);
}

std::span<Vec2> ShapeList::line(Layer layer, const Rect& clip, std::size_t count, Stroke stroke) {
    Shape s;
    s.kind = Shape::Kind::polyline;
    s.stroke = stroke;
    s.first_point = static_cast<std::uint32_t>(list_.points.size());
    s.point_count = static_cast<std::uint32_t>(count);
    list_.points.resize(list_.points.size() + count);
    add(layer, clip, s);
    // Built after the resize, which may move the buffer and leave spans from earlier lines
    // dangling.
    return {list_.points.data() + s.first_point, count};
}

const PaintList& ShapeList::flatten() {
    // Only the shapes are rebuilt, so a second call adds no duplicates; the points exist nowhere
    // else and must stay.
    list_.shapes.clear();
    for (const auto& layer : layers_) {
        list_.shapes.insert(list_.shapes.end(), layer.begin(), layer.end());
    }
    return list_;
}

}  // namespace toolkit
