#pragma once
// One property of a window, read the one way: any client may have written it, so at most a
// bounded number of bytes, only of the type asked for, and Xlib's copy freed before returning.
#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runner/limits.hpp"

namespace x11 {

struct WindowProperty {
    Atom type = None;
    int format = 0;                    // 8, 16 or 32 bits an item
    std::string bytes;                 // format 8
    std::vector<unsigned long> items;  // format 32, as Xlib hands them: atoms, cardinals
    bool cut = false;                  // the property holds more than was read
};

// `property` of `window`, at most `max_bytes` of it (never more than
// runner::limits::max_property_bytes); nullopt when it is absent, unreadable (e.g. the window is
// gone), or of another type than `type` (AnyPropertyType takes any).
std::optional<WindowProperty> read_property(
    Display* display, ::Window window, Atom property, Atom type,
    std::size_t max_bytes = runner::limits::max_property_bytes);

}  // namespace x11
