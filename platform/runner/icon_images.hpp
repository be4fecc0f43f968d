#pragma once
// The runner's default window icon as the icon step needs it: pixels at a given side.
#include <functional>
#include <memory>

#include "runner/settings.hpp"
#include "runner/window_layer.hpp"

namespace runner {

class IconImages {
  public:
    virtual ~IconImages() = default;
    // The icon at side x side; no pixels when that fails.
    virtual IconImage image_at_size(int side) = 0;
};

// The default icon's images, prebuilt at build time. Null when the build holds none.
using IconImagesFactory = std::function<std::unique_ptr<IconImages>()>;
std::unique_ptr<IconImages> default_icon_images();

// An icon of the application's own, resized to each side asked for (Lanczos, radius 3). Null
// when the image holds no pixels or its buffer does not match its size.
std::unique_ptr<IconImages> icon_images_of(const IconImage& image);

}  // namespace runner
