#pragma once
// What the Linux window layers implement of the runner's seam alike: repaint requests from other
// threads through the wake-up pipe, sleeping, the loop's clock, and the desktop's theme and
// session bus, all from the `DesktopLoop` each layer's loop serves beside its own connection.
#include <chrono>
#include <optional>

#include "freedesktop/desktop_loop.hpp"
#include "runner/window_layer.hpp"
#include "toolkit/style.hpp"

namespace freedesktop {

class DesktopLayer : public runner::WindowLayer {
  public:
    // runner::WindowLayer
    void post_repaint(const toolkit::RepaintRequest& request) final {
        desktop_.post_repaint(request);
    }
    void sleep(std::chrono::milliseconds duration) final { DesktopLoop::sleep(duration); }
    runner::Clock::time_point now() const final { return runner::Clock::now(); }

    // For the window.
    std::optional<toolkit::Theme> system_theme() const { return desktop_.system_theme(); }
    // The session bus, while there is one.
    DbusConnection* session_bus() const { return desktop_.session_bus(); }

  protected:
    DesktopLoop& desktop() { return desktop_; }
    const DesktopLoop& desktop() const { return desktop_; }

  private:
    DesktopLoop desktop_;
};

}  // namespace freedesktop
