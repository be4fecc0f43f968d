/*
 * Fetches the start of a window property in one request and copies Xlib's buffer into a value that
 * owns its data, choosing the container by the item format.
 */
#include "x11/window_property.hpp"

#include <algorithm>

#include "x11/x_resources.hpp"

namespace x11 {

std::optional<WindowProperty> read_property(Display* display, ::Window window, Atom property,
                                            Atom type, std::size_t max_bytes) {
    // The length is counted in 32-bit units whatever the format.
    const std::size_t bytes = std::min(max_bytes, runner::limits::max_property_bytes);
    // Rounded up to whole units, so a limit of 10 bytes asks for 3 units and may return 12 bytes.
    const long units = static_cast<long>((bytes + 3) / 4);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, units, False, type, &actual,
                                          &format, &count, &after, &data);
    const XMemory<unsigned char> owned(data);
    std::optional<WindowProperty> result;
    // Success alone is not enough: Xlib also reports it for an absent property, with type None,
    // and for a type mismatch, with the actual type and no items.
    if (status == Success && data && actual != None &&
        (type == AnyPropertyType || actual == type)) {
        result.emplace();
        result->type = actual;
        result->format = format;
        result->cut = after > 0;
        if (format == 8) {
            result->bytes.assign(reinterpret_cast<const char*>(data), count);
        } else if (format == 32) {
            // Xlib stores each 32-bit item in a long, 8 bytes wide on 64-bit Linux, so count steps
            // over longs, not over 4-byte values.
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            result->items.assign(longs, longs + count);
        }
    }
    return result;
}

}  // namespace x11
