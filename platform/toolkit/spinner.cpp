#include "toolkit/spinner.hpp"

#include <cmath>
#include <numbers>

namespace toolkit {
namespace {

constexpr float default_size = 18.0f;
constexpr double sweep_amplitude = 4.1887902047863905;  // 240 degrees
constexpr float line_width = 3.0f;

}  // namespace

void Spinner::arc_points(const Rect& square, double time, Vec2 (&out)[point_count]) {
    const float radius = square.height() * 0.5f - 2.0f;
    const Vec2 center{(square.min.x + square.max.x) * 0.5f, (square.min.y + square.max.y) * 0.5f};
    const double start = 2.0 * std::numbers::pi * time;
    const double end = start + sweep_amplitude * std::sin(time);
    for (int i = 0; i < point_count; ++i) {
        const double f = i / static_cast<double>(point_count);
        const double angle = (1.0 - f) * start + f * end;
        // Each is rounded to a 32-bit float before it is scaled by the radius.
        const auto c = static_cast<float>(std::cos(angle));
        const auto s = static_cast<float>(std::sin(angle));
        out[i] = {center.x + radius * c, center.y + radius * s};
    }
}

Response Spinner::show(Ui& ui) const {
    const float side = size_.value_or(default_size);
    const Response slot = ui.allocate_hover_item({side, side});
    if (AccessNode* node = ui.ctx().access_node(slot.id, Role::progress_indicator)) {
        node->bounds =
            AccessRect{slot.rect.min.x, slot.rect.min.y, slot.rect.max.x, slot.rect.max.y};
    }

    Rect square;
    square.min = {(slot.rect.min.x + slot.rect.max.x) * 0.5f - side * 0.5f,
                  (slot.rect.min.y + slot.rect.max.y) * 0.5f - side * 0.5f};
    square.max = square.min + Vec2{side, side};
    if (!ui.is_rect_visible(square)) return slot;

    ui.ctx().request_repaint();
    const Color32 color = color_.value_or(ui.style().strong_text);
    Vec2 points[point_count];
    arc_points(square, ui.ctx().time(), points);
    ui.ctx().painter().line(ui.layer(), ui.clip_rect(), points, Stroke{line_width, color});
    return slot;
}

}  // namespace toolkit
