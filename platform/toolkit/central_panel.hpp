#pragma once
// The panel that takes whatever area of the window no other panel holds.
#include <algorithm>
#include <optional>

#include "toolkit/panel_frame.hpp"
#include "toolkit/ui.hpp"

namespace toolkit {

class CentralPanel {
  public:
    CentralPanel() = default;
    explicit CentralPanel(const PanelFrame& frame) : frame_(frame) {}

    // Calls `add_contents(Ui&)` exactly once, with a region inset by the frame's margins, and
    // paints the frame beneath what the contents painted.
    template <class F>
    Response show(Context& ctx, F&& add_contents) const {
        const PanelFrame frame = frame_.value_or(PanelFrame::central_panel(ctx.style()));
        const Rect panel = ctx.available_panel_rect();
        const Id id = id_from_name("central_panel");
        Ui panel_ui(ctx, id, Layer::background, panel, panel, Layout::top_down(Align::min));

        // The fill's place in the paint order is taken now, beneath the contents; it is sized
        // later.
        const ShapeIdx background = ctx.shapes().reserve(Layer::background, panel);

        Rect content = frame.inner_margin.shrink(frame.outer_margin.shrink(panel));
        content.max.x = std::max(content.max.x, content.min.x);
        content.max.y = std::max(content.max.y, content.min.y);
        Ui content_ui(ctx, mix_id(id, 1), Layer::background, content, panel,
                      Layout{Direction::top_down, false, Align::center, false, Align::min, false});
        content_ui.expand_to_include_rect(content);  // the contents get the whole content area
        add_contents(content_ui);

        const Rect fill_rect = frame.inner_margin.expand(content_ui.min_rect());
        if (panel_ui.is_rect_visible(fill_rect)) {
            Shape fill;
            fill.kind = Shape::Kind::rect_filled;
            fill.rect = fill_rect;
            fill.fill = frame.fill.value_or(ctx.style().panel_fill);
            ctx.shapes().set(background, fill);
        }
        const Response response =
            ctx.interact_hover(mix_id(id, 2), frame.outer_margin.expand(fill_rect));
        ctx.take_panel_rect(panel);
        return response;
    }

  private:
    std::optional<PanelFrame> frame_;
};

}  // namespace toolkit
