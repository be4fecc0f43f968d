#include "runner/icon_step.hpp"

namespace runner {

void IconStep::run(Window& window) {
    if (state_ != IconState::try_again) return;
    // While the window is hidden (the first frame) the thread has no active window yet.
    if (!window.thread_has_active_window()) return;
    const IconSizes sizes = window.icon_sizes();
    const bool ok =
        set_one(window, IconKind::big, sizes.big) && set_one(window, IconKind::small, sizes.small);
    state_ = ok ? IconState::set : IconState::given_up;
    images_.reset();  // the decoded image is no longer needed either way
}

bool IconStep::set_one(Window& window, IconKind kind, int side) {
    if (!images_ || side <= 0) return false;
    const IconImage image = images_->image_at_size(side);
    return has_pixels(image) && window.set_icon(kind, image);
}

}  // namespace runner
