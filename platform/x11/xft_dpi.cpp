#include "x11/xft_dpi.hpp"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <charconv>
#include <cmath>
#include <string>

#include "runner/limits.hpp"

namespace x11 {

std::optional<double> parse_dpi(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    double dpi = 0.0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
    if (ec != std::errc{} || end != value.data() + value.size()) return std::nullopt;
    if (!std::isfinite(dpi) || dpi <= 0.0) return std::nullopt;
    return dpi;
}

double scale_from_resources(std::string_view resources) {
    // The resource manager's own matcher, so that "Xft*dpi" or "*dpi" count as desktops mean them.
    static const bool initialized = (XrmInitialize(), true);
    (void)initialized;
    const std::string text(resources);
    XrmDatabase db = XrmGetStringDatabase(text.c_str());
    if (!db) return 1.0;
    char* type = nullptr;
    XrmValue value{};
    std::optional<double> dpi;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        dpi = parse_dpi(std::string_view(value.addr));
    }
    XrmDestroyDatabase(db);
    if (!dpi) return 1.0;
    return runner::limits::scale_factor(*dpi / reference_dpi).value_or(1.0);
}

}  // namespace x11
