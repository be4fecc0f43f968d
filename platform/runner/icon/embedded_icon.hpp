#pragma once
// The icon's prebuilt PNGs (derived/icon-<side>.png), compiled into the library.
#include <cstdint>
#include <span>

namespace runner::icon {

struct EmbeddedIcon {
    int side = 0;
    std::span<const std::uint8_t> png;
};

// One entry per prebuilt side, in no particular order.
std::span<const EmbeddedIcon> embedded_icons();

}  // namespace runner::icon
