// The scale from Xft.dpi: read when the window is made, and again after a drain in which the
// resource database changed.
#include <X11/Xatom.h>

#include <optional>
#include <string_view>

#include "x11/window_property.hpp"
#include "x11/x11_layer.hpp"
#include "x11/x11_window.hpp"
#include "x11/xft_dpi.hpp"

namespace x11 {

double X11Layer::read_scale() const {
    const std::optional<WindowProperty> resources =
        read_property(display_, DefaultRootWindow(display_), atoms_.resource_manager, XA_STRING);
    return scale_from_resources(resources && resources->format == 8
                                    ? std::string_view(resources->bytes)
                                    : std::string_view{});
}

void X11Layer::rescan_scale() {
    resources_changed_ = false;
    if (!window_) return;
    if (window_->rescale(read_scale()) && handler_) handler_->window_info_changed();
}

}  // namespace x11
