#pragma once
// Windows icon files (.ico) from the prebuilt PNGs, for the executable's icon group; made by the
// tools (velomire_icon_writer), never by the program.
#include <cstdint>
#include <span>
#include <vector>

namespace runner::icon {

// One .ico holding every image given, in order. Sides below 256 are stored as 32-bit DIBs with
// their AND mask (icon_dib), the form every reader takes; 256 and above keep their PNG bytes as
// they are, as Windows expects for large icons. Empty if any PNG does not decode to a square image.
std::vector<std::uint8_t> ico_file(std::span<const std::vector<std::uint8_t>> pngs);

}  // namespace runner::icon
