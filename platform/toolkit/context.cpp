#include "toolkit/context.hpp"

#include <algorithm>
#include <cmath>

#include "toolkit/keyboard_zoom.hpp"
#include "toolkit/shape_list.hpp"

namespace toolkit {

struct HoverItem {
    Id id;
    Rect rect;
};

struct Context::State {
    // Settings, kept across frames.
    ThemePreference theme_preference = ThemePreference::follow_system;
    bool keyboard_zoom = true;
    bool accessibility = false;
    RepaintCallback repaint_callback = nullptr;
    void* repaint_user = nullptr;

    // Zoom: the factor in force, and one requested for the next frame.
    float zoom = 1.0f;
    // Waits here until begin_frame, so that zoom and pixels_per_point stay fixed while a frame is
    // being built.
    std::optional<float> pending_zoom;

    std::uint64_t frames_begun = 0;

    // The frame in progress.
    double time = 0.0;
    float pixels_per_point = 1.0f;
    Rect screen_rect;
    Rect unused_panel_rect;
    Theme theme = fallback_theme;
    const Style* style = &style_of(fallback_theme);
    std::optional<Vec2> pointer;
    Rgba clear_color = default_clear_color();
    std::vector<Event> events;
    std::vector<HoverItem> hover_items;
    ShapeList shapes;

    // Output buffers, reused.
    AccessTree tree;
    DamageTracker damage;
};

Context::Context() : s_(std::make_unique<State>()) {}
Context::~Context() = default;

void Context::begin_frame(const RawInput& input) {
    State& s = *s_;
    ++s.frames_begun;
    s.time = input.time;
    s.events.assign(input.events.begin(), input.events.end());

    // The zoom is applied first, so the content rectangle is measured once, at the zoom in force.
    if (s.pending_zoom) {
        s.zoom = *s.pending_zoom;
        s.pending_zoom.reset();
    }
    s.pixels_per_point = s.zoom * input.scale_factor.value_or(1.0f);
    const float points_per_px = 1.0f / s.pixels_per_point;
    s.pointer.reset();
    if (input.pointer) s.pointer = *input.pointer * points_per_px;
    // No size (minimised): no content rectangle. Nothing laid out in an empty one can be seen, so
    // nothing in it paints or asks for another frame; the frame that brings a size back lays out
    // afresh.
    s.screen_rect = {};
    if (input.screen_size) {
        s.screen_rect.max = {static_cast<float>(input.screen_size->width) * points_per_px,
                             static_cast<float>(input.screen_size->height) * points_per_px};
    }
    s.unused_panel_rect = s.screen_rect;

    s.theme = theme_in_force(s.theme_preference, input.system_theme);
    s.style = &style_of(s.theme);
    s.clear_color = default_clear_color();

    s.hover_items.clear();
    s.shapes.begin_frame();

    if (s.accessibility) reset_to_root(s.tree, s.pixels_per_point);
}

FullOutput Context::end_frame() {
    State& s = *s_;
    if (s.keyboard_zoom) apply_keyboard_zoom(*this, s.events);

    FullOutput out;
    out.shapes = &s.shapes.flatten();
    out.pixels_per_point = s.pixels_per_point;
    out.clear_color = s.clear_color;
    out.damage =
        s.damage.update(*out.shapes, s.pixels_per_point, s.screen_rect, s.theme, s.clear_color);
    if (s.accessibility) out.platform_output.access_tree = &s.tree;
    return out;
}

double Context::time() const {
    return s_->time;
}
float Context::pixels_per_point() const {
    return s_->pixels_per_point;
}
float Context::zoom_factor() const {
    return s_->zoom;
}
Rect Context::screen_rect() const {
    return s_->screen_rect;
}
std::optional<Vec2> Context::pointer() const {
    return s_->pointer;
}
const Style& Context::style() const {
    return *s_->style;
}
Theme Context::theme() const {
    return s_->theme;
}
std::uint64_t Context::frame_nr() const {
    return s_->frames_begun == 0 ? 0 : s_->frames_begun - 1;
}

void Context::request_repaint_after(double seconds) {
    State& s = *s_;
    if (s.repaint_callback) s.repaint_callback(s.repaint_user, {seconds, frame_nr()});
}

void Context::request_zoom_factor(float zoom) {
    State& s = *s_;
    if (zoom == s.zoom) return;  // NaN compares unequal, so it always goes through
    s.pending_zoom = zoom;
    request_repaint();
}

void Context::set_repaint_callback(RepaintCallback callback, void* user) {
    s_->repaint_callback = callback;
    s_->repaint_user = user;
}

void Context::set_clear_color(const Rgba& color) {
    s_->clear_color = color;
}

void Context::set_theme_preference(ThemePreference preference) {
    s_->theme_preference = preference;
}
void Context::enable_accessibility() {
    s_->accessibility = true;
}
bool Context::accessibility_enabled() const {
    return s_->accessibility;
}
void Context::set_keyboard_zoom(bool on) {
    s_->keyboard_zoom = on;
}

ShapeList& Context::shapes() {
    return s_->shapes;
}
std::vector<Event>& Context::events() {
    return s_->events;
}

AccessNode* Context::access_node(NodeId id, Role role) {
    State& s = *s_;
    if (!s.accessibility) return nullptr;
    // A node that already exists comes back unchanged, and `role` is then ignored.
    for (AccessNode& n : s.tree.nodes)
        if (n.id == id) return &n;
    AccessNode node;
    node.id = id;
    node.parent = root_node_id;
    node.role = role;
    s.tree.nodes.push_back(node);
    // Points into the vector, so adding another node may move it: finish with one node before
    // asking for the next.
    return &s.tree.nodes.back();
}

Response Context::interact_hover(Id id, const Rect& rect) {
    State& s = *s_;
    s.hover_items.push_back({id, rect});
    // The pointer is tested as a rectangle of zero size, and touching edges intersect, so a
    // pointer exactly on the border hovers.
    const bool hovered = s.pointer && rect.intersects(Rect{*s.pointer, *s.pointer});
    return {rect, id, hovered};
}

Rect Context::available_panel_rect() const {
    return s_->unused_panel_rect;
}

void Context::take_panel_rect(const Rect& rect) {
    // The central panel takes everything that was left; once a panel covering the rest has been
    // shown, no area remains for another.
    Rect& left = s_->unused_panel_rect;
    if (rect.min.x <= left.min.x && rect.max.x >= left.max.x && rect.min.y <= left.min.y &&
        rect.max.y >= left.max.y) {
        // Collapses to the top-left corner, leaving zero width and height.
        left = {left.min, left.min};
    }
}

}  // namespace toolkit
