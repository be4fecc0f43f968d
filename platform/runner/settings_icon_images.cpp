/*
 * Turns the RGBA image of a window setting into a source of icons at requested sides. The image is
 * checked once, then copied into an object that makes each size from that same copy, so no result
 * depends on an earlier one.
 */
#include <cstddef>

#include "runner/icon/lanczos_resize.hpp"
#include "runner/icon_images.hpp"
#include "runner/limits.hpp"

namespace runner {

namespace {

class SettingsIconImages final : public IconImages {
  public:
    explicit SettingsIconImages(icon::Image image) : image_(std::move(image)) {}
    IconImage image_at_size(int side) override {
        if (side <= 0) return {};
        // Only an exact square match skips the resampling: a 32 x 16 image asked for side 32 still
        // goes through it.
        icon::Image sized = side == image_.width && side == image_.height
                                ? image_
                                : icon::resize_lanczos3(image_, side);
        if (!icon::has_pixels(sized)) return {};
        return {std::move(sized.rgba), static_cast<std::uint32_t>(sized.width),
                static_cast<std::uint32_t>(sized.height)};
    }

  private:
    icon::Image image_;
};

}  // namespace

std::unique_ptr<IconImages> icon_images_of(const IconImage& image) {
    // Larger sides than any window can show would only cost memory and time to resize.
    if (image.width == 0 || image.height == 0 || image.width > limits::max_window_side ||
        image.height > limits::max_window_side)
        return nullptr;
    // Widened before multiplying, because 65536 x 65536 would wrap to 0 in 32 bits. A 32 x 16
    // image must hold exactly 2048 bytes.
    if (image.rgba.size() != std::size_t{4} * std::size_t{image.width} * std::size_t{image.height})
        return nullptr;
    icon::Image pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.rgba = image.rgba;
    return std::make_unique<SettingsIconImages>(std::move(pixels));
}

}  // namespace runner
