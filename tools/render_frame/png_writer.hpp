#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace render_frame {

// Writes RGBA8 pixels, rows top down, as a PNG. False when the file cannot be written.
bool write_png(const std::string& path, std::uint32_t width, std::uint32_t height,
               const std::vector<std::uint8_t>& rgba);

}  // namespace render_frame
