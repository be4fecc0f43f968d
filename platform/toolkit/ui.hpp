#pragma once
// A region of the window that places items one after another by its layout.
// All rectangles are in points.
#include "toolkit/context.hpp"
#include "toolkit/id.hpp"
#include "toolkit/layout.hpp"
#include "toolkit/response.hpp"
#include "toolkit/shape_list.hpp"

namespace toolkit {

class Ui {
  public:
    Ui(Context& ctx, Id id, Layer layer, const Rect& max_rect, const Rect& clip, Layout layout);

    Context& ctx() const { return *ctx_; }
    const Style& style() const { return ctx_->style(); }
    Id id() const { return id_; }
    Layer layer() const { return layer_; }
    const Rect& clip_rect() const { return clip_; }
    const Rect& max_rect() const { return max_rect_; }
    // The extent the items so far have used.
    const Rect& min_rect() const { return min_rect_; }
    bool is_visible() const { return true; }  // regions are never hidden here
    // Visible, not discarded, and touching the clip rectangle (edges count).
    bool is_rect_visible(const Rect& r) const {
        return is_visible() && !ctx_->will_discard() && r.intersects(clip_);
    }

    // What is left for the next item, before any wrapping.
    Rect available_rect_before_wrap() const;
    // Grows the used extent, as a region stretched to its whole area does before adding items.
    void expand_to_include_rect(const Rect& r) { min_rect_ = min_rect_.union_with(r); }

    // Places an item of `desired` size, moves the cursor past it and returns its slot.
    Rect allocate_space(Vec2 desired);
    // allocate_space, with the slot registered as a hover-only item.
    Response allocate_hover_item(Vec2 desired);

    // A child region over what is still available, with its own layout; afterwards the cursor moves
    // past what the child used, which is registered as a hover-only item.
    template <class F>
    Response with_layout(const Layout& layout, F&& add_contents) {
        Ui child(*ctx_, next_id(), layer_, available_rect_before_wrap(), clip_, layout);
        add_contents(child);
        const Rect used = child.min_rect();
        advance_after(used);
        return ctx_->interact_hover(child.id(), used);
    }

    Id next_id() { return mix_id(id_, ++child_count_); }

  private:
    Vec2 next_item_origin() const;
    void advance_after(const Rect& frame);

    Context* ctx_;
    Id id_;
    Layer layer_;
    Layout layout_;
    Rect max_rect_;
    Rect clip_;
    Rect cursor_;
    Rect min_rect_;
    std::uint64_t child_count_ = 0;
};

}  // namespace toolkit
