#pragma once
// What the platform hands the toolkit at the start of each frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/geometry.hpp"
#include "toolkit/style.hpp"

namespace toolkit {

// A key as the active keyboard layout names it, by the character it types. Only the characters the
// toolkit acts on are listed; everything else is `other`.
enum class Key : std::uint8_t { other, plus, equals, minus, digit0 };

// Where a key sits, named after a US layout. Consulted only when the layout's character is `other`.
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

struct KeyEvent {
    Key key = Key::other;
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
