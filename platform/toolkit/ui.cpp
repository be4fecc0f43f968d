/*
 * Places items one after another along a main axis, keeping two rectangles up to date: cursor_,
 * whose main-axis minimum is where the next item begins, and min_rect_, the union of what has been
 * placed. Each allocation measures the space left, sizes and aligns a slot in it, then moves the
 * cursor past the slot and the style's spacing. Axes are indices, so the same code serves rows and
 * columns, with 1 - m as the cross axis.
 */
#include "toolkit/ui.hpp"

#include <algorithm>
#include <limits>

namespace toolkit {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();

// Component access by axis: 0 is x, 1 is y.
float& at(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float at(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

int main_axis(const Layout& l) {
    return l.main_dir == Direction::top_down ? 1 : 0;
}

// Where an extent of `size` starts when aligned within [lo, hi].
float aligned_start(float lo, float hi, float size, Align align) {
    switch (align) {
        case Align::min:
            return lo;
        case Align::center:
            // In 0..100 a size of 20 starts at 40; a size of 120 starts at -10, overhanging both
            // ends equally.
            return (lo + hi) * 0.5f - size * 0.5f;
        case Align::max:
            return hi - size;
    }
    return lo;
}

}  // namespace

Ui::Ui(Context& ctx, Id id, Layer layer, const Rect& max_rect, const Rect& clip, Layout layout)
    : ctx_(&ctx), id_(id), layer_(layer), layout_(layout), max_rect_(max_rect), clip_(clip) {
    const int m = main_axis(layout_);
    cursor_ = max_rect_;
    at(cursor_.max, m) = inf;
    const Vec2 origin = next_item_origin();
    // Empty, and placed at the first item's origin, so that later unions do not pull in an unused
    // corner of the region.
    min_rect_ = {origin, origin};
}

Rect Ui::available_rect_before_wrap() const {
    const int m = main_axis(layout_);
    Rect avail = max_rect_;
    at(avail.min, m) = at(cursor_.min, m);
    // Items may run past the region: with its end at 100 and the cursor at 108 this gives
    // 108..108, an extent of zero instead of a negative one.
    at(avail.max, m) = std::max(at(max_rect_.max, m), at(avail.min, m));
    return avail;
}

Vec2 Ui::next_item_origin() const {
    const int m = main_axis(layout_);
    const int c = 1 - m;
    const Rect avail = available_rect_before_wrap();
    Vec2 p;
    at(p, m) = at(avail.min, m);
    at(p, c) = aligned_start(at(avail.min, c), at(avail.max, c), 0.0f, layout_.cross_align);
    return p;
}

Rect Ui::allocate_space(Vec2 desired) {
    const int m = main_axis(layout_);
    const int c = 1 - m;
    const Rect avail = available_rect_before_wrap();
    Vec2 size = desired;
    // Justifying only grows an item: one of 120 in a space of 100 stays 120.
    if (layout_.main_justify) at(size, m) = std::max(at(size, m), at(avail.size(), m));
    if (layout_.cross_justify) at(size, c) = std::max(at(size, c), at(avail.size(), c));

    Rect slot;
    at(slot.min, m) = at(avail.min, m);
    at(slot.min, c) =
        aligned_start(at(avail.min, c), at(avail.max, c), at(size, c), layout_.cross_align);
    slot.max = slot.min + size;
    advance_after(slot);
    return slot;
}

Response Ui::allocate_hover_item(Vec2 desired) {
    const Id id = next_id();
    return ctx_->interact_hover(id, allocate_space(desired));
}

void Ui::advance_after(const Rect& frame) {
    const int m = main_axis(layout_);
    at(cursor_.min, m) = at(frame.max, m) + at(style().item_spacing, m);
    min_rect_ = min_rect_.union_with(frame);
}

}  // namespace toolkit
