#pragma once
// Resampling for icons: the window system asks for a few square sizes of one large image.
#include "runner/icon/image.hpp"

namespace runner::icon {

// Resamples the image to side x side pixels with a separable Lanczos filter of radius 3. When
// shrinking, the kernel is widened by the scale factor so every source pixel contributes. The
// filter works on premultiplied alpha, so the colour of transparent pixels never bleeds into the
// edges, and the weights of each output pixel sum to one, so a flat colour stays exactly that
// colour. Results are rounded and clamped to 0..255. Returns an empty image if side is not
// positive or the input holds no pixels.
Image resize_lanczos3(const Image& image, int side);

}  // namespace runner::icon
