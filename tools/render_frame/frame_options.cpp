/*
 * Turns the argument list into filled options or an error message. The list is walked in flag and
 * value pairs, each value is written straight into the options, and the first bad one ends the
 * walk. A failed parse can leave fields half set, but then only the message is returned.
 */
#include "frame_options.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace render_frame {
namespace {

template <class T>
bool parse_number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Parsing stops at the first character that doesn't fit, so "12px" reads 12 but is refused
    // because ptr isn't at the end.
    return ec == std::errc{} && ptr == end;
}

bool parse_size(std::string_view text, view::testing::FrameSetup& o) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    // "800x" fails on its empty second half, and "1x2x3" on the text left after 2.
    return parse_number(text.substr(0, x), o.width_px) &&
           parse_number(text.substr(x + 1), o.height_px) && o.width_px > 0 && o.height_px > 0 &&
           o.width_px <= 16384 && o.height_px <= 16384;
}

}  // namespace

common::Result<FrameOptions, std::string> parse_options(const std::vector<std::string>& args) {
    FrameOptions options;
    view::testing::FrameSetup& o = options.frame;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return common::Unexpected{flag + " needs a value"};
        // Steps past the value, so the loop's own increment lands on the next flag. A repeated
        // flag overwrites the earlier value.
        const std::string_view value = args[++i];
        bool ok = true;
        if (flag == "--size") {
            ok = parse_size(value, o);
        } else if (flag == "--scale") {
            // from_chars accepts "inf" and "nan", hence the finite check; for zoom the range alone
            // refuses both.
            ok = parse_number(value, o.scale) && std::isfinite(o.scale) && o.scale > 0.0f;
        } else if (flag == "--zoom") {
            ok = parse_number(value, o.zoom) && o.zoom >= 0.2f && o.zoom <= 5.0f;
        } else if (flag == "--theme") {
            ok = value == "dark" || value == "light";
            o.theme = value == "light" ? toolkit::Theme::light : toolkit::Theme::dark;
        } else if (flag == "--time") {
            ok = parse_number(value, o.time) && std::isfinite(o.time);
        } else if (flag == "--out") {
            options.out = value;
        } else {
            return common::Unexpected{"unknown option " + flag};
        }
        if (!ok) return common::Unexpected{"bad value for " + flag + ": " + std::string(value)};
    }
    // Also catches an empty value given to --out.
    if (options.out.empty()) {
        return common::Unexpected{std::string("--out FILE.png is required")};
    }
    return options;
}

}  // namespace render_frame
