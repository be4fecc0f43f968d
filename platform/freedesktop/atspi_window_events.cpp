/*
 * Compares what clients were last told about the window with what holds now and lists the events
 * that close the gap, in sending order. first_told() gives the starting point, window_events() the
 * steps after it and closing_events() the last ones. Nothing is stored here, so the caller has to
 * keep the told facts.
 */
#include "freedesktop/atspi_window_events.hpp"

namespace freedesktop {

namespace {

void activation(bool active, std::vector<WindowEvent>& out) {
    if (active) {
        out.push_back({AtspiEvent::window_activate, true});
        out.push_back({AtspiEvent::state_active, true});
        // The focused node is the frame itself: no widget of the view takes focus.
        out.push_back({AtspiEvent::state_focused, true});
        out.push_back({AtspiEvent::focus, true});
    } else {
        // Focus and the active state are withdrawn in the reverse of the order in which they were
        // announced.
        out.push_back({AtspiEvent::state_focused, false});
        out.push_back({AtspiEvent::state_active, false});
        out.push_back({AtspiEvent::window_deactivate, false});
    }
}

}  // namespace

std::vector<WindowEvent> window_events(const WindowFacts& told, const WindowFacts& now) {
    std::vector<WindowEvent> out;
    if (now.name != told.name) out.push_back({AtspiEvent::name_changed, false});
    // Mapped before it can be activated; deactivated before it is unmapped.
    if (now.showing != told.showing && now.showing) {
        out.push_back({AtspiEvent::state_showing, true});
        out.push_back({AtspiEvent::state_visible, true});
    }
    if (now.active != told.active) activation(now.active, out);
    if (now.showing != told.showing && !now.showing) {
        out.push_back({AtspiEvent::state_showing, false});
        out.push_back({AtspiEvent::state_visible, false});
    }
    return out;
}

WindowFacts first_told(const WindowFacts& now) {
    WindowFacts told = now;
    // Name and visibility count as told, but activity does not, so a window already active still
    // yields its activation events in the next window_events() call.
    told.active = false;
    return told;
}

std::vector<WindowEvent> closing_events(const WindowFacts& told) {
    std::vector<WindowEvent> out;
    // Goes by what was told, so an activation never reported is not taken back.
    if (told.active) activation(false, out);
    out.push_back({AtspiEvent::window_destroy, false});
    return out;
}

}  // namespace freedesktop
