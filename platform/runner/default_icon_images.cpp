#include "runner/icon/icon_image.hpp"
#include "runner/icon_images.hpp"

namespace runner {

namespace {

class DefaultIconImages final : public IconImages {
  public:
    std::vector<std::uint8_t> png_at_size(int side) override {
        return icon::png_icon_of_side(side);
    }
};

}  // namespace

std::unique_ptr<IconImages> decode_default_icon_images() {
    // Decodes the embedded PNG now, once for the process.
    if (!icon::has_pixels(icon::default_icon())) return nullptr;
    return std::make_unique<DefaultIconImages>();
}

}  // namespace runner
