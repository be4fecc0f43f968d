#pragma once
// A panel's frame: margins, fill, and (unused here) rounding, outline and shadow.
#include <optional>

#include "toolkit/color.hpp"
#include "toolkit/geometry.hpp"
#include "toolkit/shape.hpp"
#include "toolkit/style.hpp"

namespace toolkit {

struct Shadow {
    Vec2 offset;
    float blur = 0.0f;
    float spread = 0.0f;
    Color32 color;
};

struct PanelFrame {
    Margin inner_margin;
    Margin outer_margin;
    float corner_radius = 0.0f;
    Stroke outline;
    Shadow shadow;
    std::optional<Color32> fill;  // absent: the style's panel fill

    // Inner margin 8 on each side, nothing else but the panel fill of the style in force.
    static PanelFrame central_panel(const Style& style) {
        PanelFrame f;
        f.inner_margin = style.panel_inner_margin;
        return f;
    }
};

}  // namespace toolkit
