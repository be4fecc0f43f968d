// The scale from Xft.dpi: read again after a drain in which the resource database changed.
#include <X11/Xatom.h>

#include <optional>
#include <string_view>

#include "x11/window_property.hpp"
#include "x11/x11_layer.hpp"
#include "x11/x11_window.hpp"
#include "x11/xft_dpi.hpp"

namespace x11 {

void X11Layer::rescan_scale() {
    resources_changed_ = false;
    const std::optional<WindowProperty> resources =
        read_property(display_, DefaultRootWindow(display_), atoms_.resource_manager, XA_STRING);
    const double scale = scale_from_resources(resources && resources->format == 8
                                                  ? std::string_view(resources->bytes)
                                                  : std::string_view{});
    if (scale == scale_factor_) return;
    scale_factor_ = scale;
    if (!window_) return;
    window_->rescale(scale);
    if (handler_) handler_->window_info_changed();
}

}  // namespace x11
