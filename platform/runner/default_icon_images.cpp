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
    // The prebuilt sizes are compiled in; nothing is decoded until a size is asked for.
    if (!icon::has_default_icon()) return nullptr;
    return std::make_unique<DefaultIconImages>();
}

}  // namespace runner
