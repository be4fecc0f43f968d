#include "runner/icon/icon_image.hpp"

#include "runner/icon/embedded_icon.hpp"
#include "runner/icon/lanczos_resize.hpp"
#include "runner/icon/png_decode.hpp"

namespace runner::icon {

namespace {

// The exact side if it was prebuilt, else the smallest larger one, else the largest of all.
const EmbeddedIcon* best_source(int side) {
    const EmbeddedIcon* larger = nullptr;
    const EmbeddedIcon* largest = nullptr;
    for (const EmbeddedIcon& icon : embedded_icons()) {
        if (icon.side == side) return &icon;
        if (icon.side > side && (!larger || icon.side < larger->side)) larger = &icon;
        if (!largest || icon.side > largest->side) largest = &icon;
    }
    return larger ? larger : largest;
}

}  // namespace

Image icon_of_side(int side) {
    if (side <= 0) return {};
    const EmbeddedIcon* source = best_source(side);
    if (!source) return {};
    Image image = decode_png(source->png);
    if (source->side == side) return image;
    return resize_lanczos3(image, side);
}

bool has_default_icon() {
    return !embedded_icons().empty();
}

}  // namespace runner::icon
