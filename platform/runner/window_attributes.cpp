/*
 * Turns optional settings into a complete window request, filling each gap with a default and
 * settling conflicts between sizes and between positions. It also words an OpenGL request as text
 * for error details. The functions keep no state and work only on their arguments. The order of
 * the size steps matters: the limits are settled first, then the client size is fitted between
 * them.
 */
#include "runner/window_attributes.hpp"

#include <algorithm>

#include "runner/app_identity.hpp"
#include "runner/limits.hpp"

namespace runner {

namespace {

// Each side within `low` .. limits::max_window_side, which both window systems can hold.
PixelSize held(PixelSize s, std::uint32_t low) {
    const auto side = [low](std::uint32_t v) {
        return std::clamp<std::uint32_t>(v, low, limits::max_window_side);
    };
    return {side(s.width), side(s.height)};
}

// X11 holds coordinates in 16 bits; Windows takes anything, so the narrower range serves both.
PixelPosition held(PixelPosition p) {
    const auto coordinate = [](std::int32_t v) {
        return std::clamp<std::int32_t>(v, -32768, 32767);
    };
    return {coordinate(p.x), coordinate(p.y)};
}

}  // namespace

WindowAttributes window_attributes(std::string_view app_name, const Settings& settings) {
    const WindowSettings& w = settings.window;
    const RenderSettings& r = settings.rendering;
    WindowAttributes a;
    a.title = w.title ? *w.title : std::string(app_name);
    a.app_id = w.app_id ? *w.app_id : std::string(default_app_id);
    // Recorded separately because, after the fallback, app_id alone no longer shows whether the
    // settings named it.
    a.app_id_set = w.app_id.has_value();

    // The lower bound is 0 here, so a minimum of zero stays zero and restricts nothing. The
    // maximum and the client size start at 1, so neither can resolve to an empty window.
    if (w.min_inner_size) a.min_inner_size = held(*w.min_inner_size, 0);
    if (w.max_inner_size) {
        PixelSize max = held(*w.max_inner_size, 1);
        // A maximum below the minimum gives way to it: the minimum is the one a layout needs.
        if (a.min_inner_size) {
            max.width = std::max(max.width, a.min_inner_size->width);
            max.height = std::max(max.height, a.min_inner_size->height);
        }
        a.max_inner_size = max;
    }
    PixelSize size = held(w.inner_size.value_or(default_inner_size), 1);
    if (a.min_inner_size) {
        size.width = std::max(size.width, a.min_inner_size->width);
        size.height = std::max(size.height, a.min_inner_size->height);
    }
    // Applied after the minimum. The maximum was already raised to at least the minimum, so this
    // cut cannot take the size below it: with limits 300 and 300, a width of 800 ends at 300.
    if (a.max_inner_size) {
        size.width = std::min(size.width, a.max_inner_size->width);
        size.height = std::min(size.height, a.max_inner_size->height);
    }
    a.inner_size = size;
    a.fit_to_monitor = w.inner_size.has_value() && w.clamp_size_to_monitor.value_or(true);

    a.centered = settings.run.centered;
    // With centring on, the position stays unset, so a layer never receives both.
    if (w.position && !a.centered) a.position = held(*w.position);
    a.fullscreen = w.fullscreen.value_or(false);
    a.maximized = w.maximized.value_or(false);
    a.resizable = w.resizable.value_or(true);
    a.decorations = w.decorations.value_or(true);
    a.buttons = {w.close_button.value_or(true), w.minimize_button.value_or(true),
                 w.maximize_button.value_or(true)};
    a.level = w.window_level.value_or(WindowLevel::normal);
    a.activate = w.active.value_or(true);
    a.drag_and_drop = w.drag_and_drop.value_or(true);
    a.taskbar = w.taskbar.value_or(true);

    a.gl.vsync = r.vsync;
    a.gl.multisampling = r.multisampling;
    a.gl.depth_bits = r.depth_buffer;
    a.gl.stencil_bits = r.stencil_buffer;
    a.gl.hardware_acceleration = r.hardware_acceleration;
    return a;
}

// Zero samples reads "no multisampling", and only `required` acceleration adds a word; other
// values leave no trace. A default request gives "RGBA 8/8/8/8, depth 0, stencil 0, no
// multisampling, double-buffered, window, OpenGL, opaque".
std::string describe_request(const GlRequest& r) {
    std::string s = "RGBA 8/8/8/8, depth " + std::to_string(r.depth_bits) + ", stencil " +
                    std::to_string(r.stencil_bits) + ", ";
    s += r.multisampling ? std::to_string(r.multisampling) + " samples" : "no multisampling";
    s += ", double-buffered, window, OpenGL, opaque";
    if (r.hardware_acceleration == HardwareAcceleration::required) s += ", hardware";
    return s;
}

}  // namespace runner
