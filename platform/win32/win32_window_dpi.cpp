// The window's side of WM_DPICHANGED: the new scale and client size, then the new place.
#include <cmath>
#include <optional>

#include "runner/limits.hpp"
#include "runner/scale_rounding.hpp"
#include "win32/dpi.hpp"
#include "win32/win32_window.hpp"
#include "win32/window_frame.hpp"

namespace win32 {

void Win32Window::on_dpi_changed(HWND hwnd, UINT dpi, const RECT* suggested) {
    // A DPI of 0 would make the scale factor 0 and every length in points infinite: such a
    // message is ignored. Any other DPI is held to the scale factors every layer accepts. The
    // same DPI again changes nothing.
    const std::optional<double> bounded =
        runner::limits::scale_factor(static_cast<double>(dpi) / default_dpi);
    if (!bounded) return;
    dpi = static_cast<UINT>(std::lround(*bounded * default_dpi));
    if (dpi == dpi_) return;
    const double old_scale = static_cast<double>(dpi_) / default_dpi;
    const double new_scale = static_cast<double>(dpi) / default_dpi;
    dpi_ = dpi;
    // Maximised or full screen (a popup covering its monitor), the window keeps its pixels.
    const runner::PixelSize size = runner::size_after_scale_change(
        client_size_, old_scale, new_scale,
        runner::keeps_pixels_on_scale_change(maximized_, fullscreen_));
    if (size != client_size_) maximized_ = false;
    client_size_ = size;
    // Reported before the window moves: the resize that follows draws a frame at once, and that
    // frame must already be laid out at the new scale.
    handler_.window_info_changed();
    place_after_dpi_change(hwnd, suggested, size, dpi, moving_or_sizing_);
}

}  // namespace win32
