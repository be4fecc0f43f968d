#pragma once
// The PNG bytes of the default icon, compiled into the library from default_icon.png.
#include <cstdint>
#include <span>

namespace runner::icon {

std::span<const std::uint8_t> embedded_icon_png();

}  // namespace runner::icon
