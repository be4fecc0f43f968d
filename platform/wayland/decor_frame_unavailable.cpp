// The stand-in for a build without libdecor: no client-side decorations.
#include "wayland/decor_frame.hpp"

namespace wayland {

std::unique_ptr<DecorFrame> DecorFrame::create(wl_display*, wl_surface*, const Start&, Events&) {
    return nullptr;
}

}  // namespace wayland
