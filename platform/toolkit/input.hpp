#pragma once
// What the platform hands the toolkit at the start of each frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/geometry.hpp"
#include "toolkit/style.hpp"

namespace toolkit {

// Where a key sits, named after a US layout. Window layers name only the positions below; the
// keyboard zoom looks at them when the key's character is none it knows (keyboard_zoom.hpp).
enum class PhysicalKey : std::uint8_t {
    other,
    equal,  // the "=" key right of "0"
    minus,
    digit0,
    numpad0,
    numpad_add,
    numpad_subtract,
};

struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// A key going down or up, as the window layer found it: what the active layout types on it and
// where it sits. Which of these the toolkit acts on is its own rule, not the layer's.
struct KeyEvent {
    // The one character the layout gives the key at the level its modifiers select (Shift, Caps
    // Lock, Num Lock, AltGr; Ctrl plays no part), keypad keys included; 0 when the key types
    // none (a dead key, a function or modifier key) or more than one.
    char32_t character = 0;
    PhysicalKey physical = PhysicalKey::other;
    Modifiers modifiers;
    bool pressed = true;  // key-down (auto-repeats included) or key-up
    bool repeat = false;
};

// An assistive client asking a node to do something. No node of ours acts on any.
struct AccessActionRequest {
    std::uint64_t target = 0;
    std::uint32_t action = 0;
};

struct Event {
    enum class Kind : std::uint8_t { key, access_action };
    Kind kind = Kind::key;
    KeyEvent key;
    AccessActionRequest access_action;
};

// The window's client area in physical pixels.
struct ScreenSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct RawInput {
    // Absent while the window has no area (minimised). The toolkit turns it into the content
    // rectangle in points, at the zoom factor in force for the frame.
    std::optional<ScreenSize> screen_size;
    // Physical pixels per point before zoom: the window's DPI / 96. Absent: 1.0.
    std::optional<float> scale_factor;
    std::optional<Theme> system_theme;
    double time = 0.0;  // seconds since the runner's frame clock started
    // Physical pixels from the content's top-left corner, like screen_size, and turned into points
    // with it; absent while the pointer is outside the window.
    std::optional<Vec2> pointer;
    bool focused = false;
    bool close_requested = false;
    std::vector<Event> events;  // the runner clears it after each frame, keeping its capacity
    std::vector<std::string> dropped_files;  // paths; accepted and ignored by the view

    void clear_frame_input() {
        events.clear();
        dropped_files.clear();
        close_requested = false;
    }
};

}  // namespace toolkit
