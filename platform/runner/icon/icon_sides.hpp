#pragma once
// The sides, in pixels, at which the icon is made ahead of time from the 512-pixel art
// (default_icon.png) with the same Lanczos-3 resize the runner uses, and checked in under
// derived/ so that cross builds need no host tool (a native test remakes them pixel for pixel).
#include <array>

namespace runner::icon {

// The window-icon sizes of Windows at 100, 125, 150 and 200 % and X11's
// 64 and 32, plus larger ones to resize from when the system asks for a size not made here.
inline constexpr std::array<int, 9> prebuilt_sides{16, 20, 24, 32, 40, 48, 64, 128, 256};

// The runner embeds the prebuilt sides up to this one, the largest window icon a system asks for
// below 400 %; the 256 serves the executable's icon group and the icon theme only.
inline constexpr int max_embedded_side = 128;

// The Windows executable's icon group, every one of them among the prebuilt sides.
inline constexpr std::array<int, 8> ico_sides{16, 20, 24, 32, 40, 48, 64, 256};

}  // namespace runner::icon
