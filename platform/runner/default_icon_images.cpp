#include "runner/icon/icon_image.hpp"
#include "runner/icon_images.hpp"

namespace runner {

namespace {

class DefaultIconImages final : public IconImages {
  public:
    IconImage image_at_size(int side) override {
        icon::Image image = icon::icon_of_side(side);
        if (!icon::has_pixels(image)) return {};
        return {std::move(image.rgba), static_cast<std::uint32_t>(image.width),
                static_cast<std::uint32_t>(image.height)};
    }
};

}  // namespace

std::unique_ptr<IconImages> default_icon_images() {
    // The prebuilt sizes are compiled in; nothing is decoded until a size is asked for.
    if (!icon::has_default_icon()) return nullptr;
    return std::make_unique<DefaultIconImages>();
}

}  // namespace runner
