#pragma once
// The runner's default window icon as the icon step needs it: PNG bytes at a given side.
#include <cstdint>
#include <memory>
#include <vector>

#include "runner/settings.hpp"

namespace runner {

class IconImages {
  public:
    virtual ~IconImages() = default;
    // The icon scaled to side x side and encoded as PNG; empty when that fails.
    virtual std::vector<std::uint8_t> png_at_size(int side) = 0;
};

// The default icon's images, prebuilt at build time. Null when the build holds none.
using IconImagesFactory = std::unique_ptr<IconImages> (*)();
std::unique_ptr<IconImages> decode_default_icon_images();

// An icon of the application's own, resized to each side asked for (Lanczos, radius 3). Null
// when the image holds no pixels or its buffer does not match its size.
std::unique_ptr<IconImages> icon_images_of(const IconImage& image);

}  // namespace runner
