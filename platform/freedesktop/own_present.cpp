#include "freedesktop/own_present.hpp"

#include <cstdint>
#include <utility>

namespace freedesktop {

toolkit::PixelRect UnshownChange::whole() const {
    return {0, 0, static_cast<std::int32_t>(size_.width), static_cast<std::int32_t>(size_.height)};
}

void UnshownChange::resize(runner::PixelSize size) {
    if (size == size_) return;
    size_ = size;
    rect_ = whole();
}

void UnshownChange::add(const toolkit::PixelRect& rect) {
    rect_ = rect_.union_with(rect.intersect(whole()));
}

toolkit::PixelRect UnshownChange::take() {
    return std::exchange(rect_, toolkit::PixelRect{});
}

}  // namespace freedesktop
