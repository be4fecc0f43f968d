#include "runner/icon/icon_image.hpp"

#include "runner/icon/embedded_icon.hpp"
#include "runner/icon/lanczos_resize.hpp"
#include "runner/icon/png_codec.hpp"

namespace runner::icon {

const Image& default_icon() {
    // A function-local static is initialised once, and other threads wait for it.
    static const Image icon = decode_png(embedded_icon_png());
    return icon;
}

std::vector<std::uint8_t> png_icon_of_side(int side) {
    return encode_png(resize_lanczos3(default_icon(), side));
}

}  // namespace runner::icon
