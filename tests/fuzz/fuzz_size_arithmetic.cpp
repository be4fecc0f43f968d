// The size arithmetic that values from other processes feed: scale factors (Xft.dpi,
// WM_DPICHANGED), client sizes (ConfigureNotify, WM_SIZE), the size after a scale change, the X11
// window's sizes across toggles with late answers, the Wayland surface's scale and configure sizes
// (output scales, a fractional scale in 120ths, xdg_toplevel.configure) and its sizing as they
// arrive in any order, pointer positions at that scale, the frame arithmetic of WM_DPICHANGED,
// and a peer's text in the error line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "runner/limits.hpp"
#include "runner/scale_rounding.hpp"
#include "wayland/configure_size.hpp"
#include "wayland/output_scale.hpp"
#include "wayland/surface_sizing.hpp"
#include "win32/dpi_change.hpp"
#include "x11/scale_resizer.hpp"

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    template <typename T>
    T take() {
        T v{};
        const std::size_t n = std::min(sizeof v, size);
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
};

bool within_limits(runner::PixelSize s) {
    return s.width >= 1 && s.height >= 1 && s.width <= runner::limits::max_window_side &&
           s.height <= runner::limits::max_window_side;
}

double scale_from(Input& in) {
    return runner::limits::scale_factor(in.take<double>()).value_or(1.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const double raw = in.take<double>();
    if (const auto s = runner::limits::scale_factor(raw);
        s && !(*s >= runner::limits::min_scale_factor && *s <= runner::limits::max_scale_factor))
        std::abort();

    const runner::PixelSize client =
        runner::limits::client_size(in.take<std::int64_t>(), in.take<std::int64_t>());
    if (client.width > runner::limits::max_window_side ||
        client.height > runner::limits::max_window_side)
        std::abort();

    // Any usable scales: the size after a change stays within the limits.
    const double a = scale_from(in), b = scale_from(in);
    if (client.width > 0 && client.height > 0 &&
        !within_limits(runner::size_after_scale_change(client, a, b, false)))
        std::abort();
    (void)runner::size_after_scale_change(client, in.take<double>(), in.take<double>(), false);

    // A Wayland surface on outputs of any scales, told any fractional scale, configured to any
    // size: its buffer stays within the limits.
    wayland::SurfaceScale surface;
    const std::int32_t outputs[2] = {in.take<std::int32_t>(), in.take<std::int32_t>()};
    surface.buffer_scale = wayland::buffer_scale(outputs);
    surface.fractional = wayland::fractional_scale(in.take<std::uint32_t>());
    const runner::PixelSize logical = wayland::size_after_configure(
        in.take<std::int32_t>(), in.take<std::int32_t>(), client, surface);
    if (!within_limits(wayland::physical_size(logical, surface))) std::abort();

    // A pointer anywhere on that surface (or forged anywhere else): a pixel within the limits.
    const double pointer_x = in.take<double>() * surface.factor();
    const double pointer_y = in.take<double>() * surface.factor();
    if (const auto p = runner::limits::pointer_position(pointer_x, pointer_y);
        p && (std::abs(p->x) > static_cast<std::int32_t>(runner::limits::max_window_side) ||
              std::abs(p->y) > static_cast<std::int32_t>(runner::limits::max_window_side)))
        std::abort();

    // The surface's sizing told anything in any order: its buffer stays within the limits.
    wayland::SurfaceSizing sizing(client.width && client.height ? client : runner::PixelSize{1, 1},
                                  in.take<std::int32_t>(), (in.take<std::uint8_t>() & 1) != 0);
    const wayland::ToplevelLimits no_limits{};
    for (int step = 0; step < 32 && in.size > 0; ++step) {
        switch (in.take<std::uint8_t>() % 5) {
            case 0: {
                const std::int32_t scales[] = {in.take<std::int32_t>(), in.take<std::int32_t>()};
                sizing.entered_outputs(std::span(scales, in.take<std::uint8_t>() % 3));
                break;
            }
            case 1:
                sizing.preferred_fractional(in.take<std::uint32_t>());
                break;
            case 2:
                sizing.preferred_buffer_scale(in.take<std::int32_t>());
                break;
            case 3:
                sizing.configured(in.take<std::int32_t>(), in.take<std::int32_t>(),
                                  (in.take<std::uint8_t>() & 1) ? &no_limits : nullptr);
                break;
            default:
                sizing.presented();
                break;
        }
        if (!within_limits(sizing.physical())) std::abort();
    }

    // A window toggled between scales, with answers arriving in any order and at any time.
    x11::ScaleResizer resizer(client, a);
    runner::Clock::time_point t{};
    runner::PixelSize shown = client;
    for (int step = 0; step < 32 && in.size > 0; ++step) {
        const auto op = in.take<std::uint8_t>();
        t += std::chrono::milliseconds(op >> 2);
        if (op & 1) {
            shown = runner::limits::client_size(in.take<std::uint16_t>(), in.take<std::uint16_t>());
            resizer.configured(shown, t);
        } else {
            const double next = scale_from(in);
            const auto asked = resizer.scale_changed(shown, next, (op & 2) != 0, t);
            if (asked && !within_limits(*asked)) std::abort();
        }
        // The scale frames are drawn at is always one that was handed in, so within the range.
        const double drawn = resizer.scale(t);
        if (!(drawn >= runner::limits::min_scale_factor &&
              drawn <= runner::limits::max_scale_factor))
            std::abort();
    }

    // WM_DPICHANGED's suggested rectangle, the frame and the cursor: any 32-bit values, as a
    // message may carry them.
    const auto rect = [&] {
        win32::ScreenRect r;
        r.left = in.take<std::int32_t>();
        r.top = in.take<std::int32_t>();
        r.right = in.take<std::int32_t>();
        r.bottom = in.take<std::int32_t>();
        return r;
    };
    const win32::ScreenRect suggested = rect();
    const win32::FrameInsets frame{in.take<std::int32_t>(), in.take<std::int32_t>(),
                                   in.take<std::int32_t>(), in.take<std::int32_t>()};
    const win32::ScreenRect outer = win32::outer_rect_for_client(suggested, frame, client);
    (void)outer.width();
    (void)outer.height();
    (void)win32::keep_cursor_in_place(outer, suggested, in.take<std::int32_t>());
    (void)win32::step_towards(rect(), rect());

    // What is left, as a compositor's protocol error for the error line: one short printable line.
    const std::string text = runner::limits::error_text(
        std::string_view(reinterpret_cast<const char*>(in.data), in.size));
    if (text.size() > runner::limits::max_error_text_bytes) std::abort();
    for (const char c : text)
        if (c < 0x20 || c >= 0x7f) std::abort();
    return 0;
}
