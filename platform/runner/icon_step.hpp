#pragma once
// Setting the window's icon: tried at every frame until the thread has an active window, then
// done once (big icon, then small one) or given up for good.
#include <memory>

#include "runner/icon_images.hpp"
#include "runner/window_layer.hpp"

namespace runner {

enum class IconState : unsigned char { try_again, set, given_up };

class IconStep {
  public:
    IconStep() = default;
    // Null images: there is nothing to set, so the step gives up at its first chance.
    explicit IconStep(std::unique_ptr<IconImages> images) : images_(std::move(images)) {}

    void run(Window& window);
    IconState state() const { return state_; }

  private:
    bool set_one(Window& window, IconKind kind, int side);

    std::unique_ptr<IconImages> images_;
    IconState state_ = IconState::try_again;
};

}  // namespace runner
