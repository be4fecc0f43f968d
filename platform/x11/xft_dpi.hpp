#pragma once
// The display's scale factor as X11 desktops publish it: "Xft.dpi" in the X resource database
// (the root window's RESOURCE_MANAGER text), divided by 96.
#include <optional>
#include <string>
#include <string_view>

namespace x11 {

inline constexpr double reference_dpi = 96.0;

// A resource value as a DPI: a finite number above 0; anything else is no DPI at all.
std::optional<double> parse_dpi(std::string_view value);

// The lines of a resource text that can set Xft.dpi, the last of each resource name, with
// everything else left out: the text comes from the root window, which any client may fill with
// megabytes (each parsed line costs) or with directives such as #include (which would make the
// resource manager open any file named, a FIFO included, and wait on it).
std::string dpi_resource_lines(std::string_view resources);

// The scale factor that the resource text gives: Xft.dpi / 96 held to the range every layer
// accepts (runner/limits.hpp), or 1.0 when the text has no usable Xft.dpi. Wildcard entries such as
// "*dpi" match as the resource manager matches them.
double scale_from_resources(std::string_view resources);

}  // namespace x11
