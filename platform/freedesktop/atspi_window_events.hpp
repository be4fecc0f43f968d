#pragma once
// What a screen reader is told about the window, as toolkits tell it: the window's facts as last
// told against the facts now give the events, in the order clients expect them (activation
// before focus; focus lost before deactivation; a window that closes is deactivated first).
#include <string>
#include <vector>

#include "freedesktop/atspi_listeners.hpp"

namespace freedesktop {

struct WindowFacts {
    bool active = false;   // the window has the keyboard focus (and so the frame has it)
    bool showing = false;  // mapped, not minimised
    std::string name;      // the title
    friend bool operator==(const WindowFacts&, const WindowFacts&) = default;
};

struct WindowEvent {
    AtspiEvent event;
    bool set = false;  // for state changes: the state's new value
    friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

// The events that take listeners from `told` to `now`.
std::vector<WindowEvent> window_events(const WindowFacts& told, const WindowFacts& now);
// What listeners first hear of a window they knew nothing of: its activation, if it is active;
// its title and mapping are what they read when they look.
WindowFacts first_told(const WindowFacts& now);
// The events of a window that closes after `told`.
std::vector<WindowEvent> closing_events(const WindowFacts& told);

}  // namespace freedesktop
