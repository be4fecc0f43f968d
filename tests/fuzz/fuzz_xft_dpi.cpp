// The resource database text of the root window (RESOURCE_MANAGER) and the Xft.dpi value in it.
// Besides staying in range, the scale must be the one that the resource manager finds in the whole
// text: only the lines that cannot matter are left out before parsing.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runner/limits.hpp"
#include "x11/xft_dpi.hpp"

namespace {

// The scale as the resource manager gives it for the unfiltered text.
double scale_of_whole_text(const std::string& text) {
    XrmDatabase db = XrmGetStringDatabase(text.c_str());
    char* type = nullptr;
    XrmValue value{};
    std::optional<double> dpi;
    if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = x11::parse_dpi(std::string_view(value.addr));
    if (db) XrmDestroyDatabase(db);
    if (!dpi) return 1.0;
    return runner::limits::scale_factor(*dpi / x11::reference_dpi).value_or(1.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto dpi = x11::parse_dpi(text); dpi && !(std::isfinite(*dpi) && *dpi > 0.0))
        std::abort();
    const double scale = x11::scale_from_resources(text);
    if (!(scale >= runner::limits::min_scale_factor && scale <= runner::limits::max_scale_factor))
        std::abort();
    // Directives would open files; NUL ends the text for the resource manager.
    const std::string whole(text);
    if (whole.find('#') == std::string::npos && whole.find('\0') == std::string::npos &&
        scale_of_whole_text(whole) != scale)
        std::abort();
    return 0;
}
