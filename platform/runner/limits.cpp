/*
 * Turns raw numbers and text into values within the program's limits. Unusable input becomes
 * nullopt or a default, while merely excessive input is clamped.
 */
#include "runner/limits.hpp"

#include <algorithm>
#include <cmath>

namespace runner::limits {

std::optional<double> scale_factor(double value) {
    if (!std::isfinite(value) || value <= 0.0) return std::nullopt;
    return std::clamp(value, min_scale_factor, max_scale_factor);
}

PixelSize client_size(std::int64_t width, std::int64_t height) {
    // Clamps in 64 bits before narrowing, so a huge value becomes max_window_side instead of
    // wrapping, and a negative one becomes 0.
    auto side = [](std::int64_t v) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, max_window_side));
    };
    return {side(width), side(height)};
}

std::optional<PixelPosition> pointer_position(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    auto coordinate = [](double v) {
        constexpr double most = max_window_side;
        // Floor sends -0.5 to -1, not 0. Clamping comes before the cast because converting an
        // out-of-range double to an integer is undefined.
        return static_cast<std::int32_t>(std::clamp(std::floor(v), -most, most));
    };
    return PixelPosition{coordinate(x), coordinate(y)};
}

std::optional<KeyRepeat> key_repeat(std::int64_t rate_per_second, std::int64_t delay_ms) {
    if (rate_per_second <= 0) return std::nullopt;
    const std::int64_t rate = std::min<std::int64_t>(rate_per_second, max_key_repeat_rate);
    // The early return for rates below 1 keeps this divisor positive.
    return KeyRepeat{std::chrono::nanoseconds(1'000'000'000 / rate),
                     std::chrono::milliseconds(
                         std::clamp<std::int64_t>(delay_ms, 0, max_key_repeat_delay.count()))};
}

double refresh_rate(std::optional<double> hz) {
    // The negated range test also catches NaN, whose comparisons are false.
    if (!hz || !(*hz >= min_refresh_rate && *hz <= max_refresh_rate)) return default_refresh_rate;
    return *hz;
}

std::chrono::nanoseconds refresh_period(double hz) {
    const double rate = refresh_rate(hz);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(1e9 / rate)));
}

std::string error_text(std::string_view text) {
    constexpr std::string_view cut = "...";
    const bool too_long = text.size() > max_error_text_bytes;
    // Leaves room for the dots, so a cut text is exactly max_error_text_bytes long.
    if (too_long) text = text.substr(0, max_error_text_bytes - cut.size());
    std::string out;
    out.reserve(text.size() + cut.size());
    // Works per byte: a two-byte UTF-8 character becomes two question marks, and so does a CR LF
    // pair.
    for (const char c : text)
        out += c >= 0x20 && c < 0x7f ? c : '?';
    if (too_long) out += cut;
    return out;
}

}  // namespace runner::limits
