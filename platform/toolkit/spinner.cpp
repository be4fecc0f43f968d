#include "toolkit/spinner.hpp"

#include <cmath>
#include <numbers>

namespace toolkit {
namespace {

constexpr float default_size = 18.0f;
constexpr double sweep_amplitude = 4.1887902047863905;  // 240 degrees
constexpr float line_width = 3.0f;

}  // namespace

void Spinner::arc_points(const Rect& square, double time, std::span<Vec2, point_count> out) {
    const float radius = square.height() * 0.5f - 2.0f;
    const Vec2 center{(square.min.x + square.max.x) * 0.5f, (square.min.y + square.max.y) * 0.5f};
    const double start = 2.0 * std::numbers::pi * time;
    const double end = start + sweep_amplitude * std::sin(time);
    // Point i lies at start + i/20 of the sweep. Rather than a sine and cosine per point (each
    // costs more than the rest of the frame's layout), the first point's direction is turned by
    // one step at a time; in 64-bit arithmetic the drift over 20 steps stays some eight orders of
    // magnitude below what the 32-bit results can show.
    const double step = (end - start) / point_count;
    const double step_cos = std::cos(step);
    const double step_sin = std::sin(step);
    double c = std::cos(start);
    double s = std::sin(start);
    for (int i = 0; i < point_count; ++i) {
        // Each is rounded to a 32-bit float before it is scaled by the radius.
        out[i] = {center.x + radius * static_cast<float>(c),
                  center.y + radius * static_cast<float>(s)};
        const double next_c = c * step_cos - s * step_sin;
        s = s * step_cos + c * step_sin;
        c = next_c;
    }
}

Response Spinner::show(Ui& ui) const {
    const float side = size_.value_or(default_size);
    const Response slot = ui.allocate_hover_item({side, side});
    if (AccessNode* node = ui.ctx().access_node(slot.id, Role::progress_indicator)) {
        node->bounds =
            AccessRect{static_cast<double>(slot.rect.min.x), static_cast<double>(slot.rect.min.y),
                       static_cast<double>(slot.rect.max.x), static_cast<double>(slot.rect.max.y)};
    }

    Rect square;
    square.min = {(slot.rect.min.x + slot.rect.max.x) * 0.5f - side * 0.5f,
                  (slot.rect.min.y + slot.rect.max.y) * 0.5f - side * 0.5f};
    square.max = square.min + Vec2{side, side};
    if (!ui.is_rect_visible(square)) return slot;

    ui.ctx().request_repaint();
    const Color32 color = color_.value_or(ui.style().strong_text);
    const std::span<Vec2> points =
        ui.ctx().shapes().line(ui.layer(), ui.clip_rect(), point_count, Stroke{line_width, color});
    arc_points(square, ui.ctx().time(), points.first<point_count>());
    return slot;
}

}  // namespace toolkit
