#include "runner/window_attributes.hpp"

namespace runner {

WindowAttributes window_attributes(std::string_view app_name, const Settings& settings) {
    const WindowSettings& w = settings.window;
    const RenderSettings& r = settings.rendering;
    WindowAttributes a;
    a.title = w.title ? *w.title : std::string(app_name);
    a.inner_size = w.inner_size;
    a.position = w.position;
    a.resizable = w.resizable.value_or(true);
    a.decorations = w.decorations.value_or(true);
    a.drag_and_drop = w.drag_and_drop.value_or(true);
    a.gl.vsync = r.vsync;
    a.gl.multisampling = r.multisampling;
    a.gl.depth_bits = r.depth_buffer;
    a.gl.stencil_bits = r.stencil_buffer;
    a.gl.hardware_acceleration = r.hardware_acceleration;
    a.gl.transparent = w.transparent.value_or(false);
    return a;
}

std::string describe_request(const GlRequest& r) {
    std::string s = "RGBA 8/8/8/8, depth " + std::to_string(r.depth_bits) + ", stencil " +
                    std::to_string(r.stencil_bits) + ", ";
    s += r.multisampling ? std::to_string(r.multisampling) + " samples" : "no multisampling";
    s += ", double-buffered, window, OpenGL";
    s += r.transparent ? ", transparent" : ", opaque";
    if (r.hardware_acceleration == HardwareAcceleration::required) s += ", hardware";
    return s;
}

}  // namespace runner
