#pragma once
// Collects the frame's shapes per layer. A place in the paint order can be reserved before its
// shape is known and filled later (a panel's background is sized after its contents).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/shape.hpp"

namespace toolkit {

// Painted in this order.
enum class Layer : std::uint8_t { background, middle, foreground, count };

struct ShapeIdx {
    Layer layer = Layer::background;
    std::uint32_t index = 0;
};

class ShapeList {
  public:
    void begin_frame();

    ShapeIdx add(Layer layer, const Rect& clip, const Shape& shape);
    ShapeIdx reserve(Layer layer, const Rect& clip) { return add(layer, clip, Shape{}); }
    void set(ShapeIdx where, const Shape& shape);

    void rect_filled(Layer layer, const Rect& clip, const Rect& rect, Color32 fill);
    // Adds an open line of `count` points and returns the points for the caller to fill in, so
    // they are written once, straight into the frame's point buffer. Valid until the next add.
    std::span<Vec2> line(Layer layer, const Rect& clip, std::size_t count, Stroke stroke);

    // The frame's shapes with the layers in paint order. Valid until the next begin_frame.
    const PaintList& flatten();

  private:
    std::array<std::vector<ClippedShape>, static_cast<std::size_t>(Layer::count)> layers_;
    PaintList list_;  // points are written as lines are added, shapes by flatten
};

}  // namespace toolkit
