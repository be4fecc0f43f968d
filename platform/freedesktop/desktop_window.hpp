#pragma once
// What the Linux windows implement of the runner's window alike: a whole present as a present of
// every pixel, and the accessibility hand-off to the AT-SPI bridge each window hosts.
#include <memory>
#include <string>
#include <utility>

#include "freedesktop/atspi_bridge.hpp"
#include "runner/window_layer.hpp"

namespace freedesktop {

class DesktopWindow : public runner::Window, public AtspiHost {
  public:
    // runner::Window
    common::Result<void, runner::Error> present() final {
        return present_changed(toolkit::PixelRect::everything());
    }
    void attach_access_bridge() final {
        if (bridge_) return;
        AccessBus bus = access_bus();
        bridge_ = std::make_unique<AtspiBridge>(*this, std::move(bus.app_name),
                                                std::move(bus.address_hint), bus.session);
    }
    void update_access_tree(const toolkit::AccessTree* tree) final {
        if (bridge_) bridge_->update(tree);
    }

    // AtspiHost
    runner::WindowInfo window_info() const final { return info(); }

    AtspiBridge* bridge() const { return bridge_.get(); }
    // The window's title, focus or mapping changed: the bridge tells its listeners.
    void facts_changed() {
        if (bridge_) bridge_->window_changed();
    }

  protected:
    // Where the bridge looks for the accessibility bus (AtspiBridge's constructor), asked when it
    // is attached.
    struct AccessBus {
        std::string app_name;
        std::string address_hint;
        DbusConnection* session = nullptr;
    };
    virtual AccessBus access_bus() const = 0;
    // The bridge tells its listeners that the window closes, so the window's destructor closes it
    // first, while the window is still whole.
    void close_access_bridge() { bridge_.reset(); }

  private:
    std::unique_ptr<AtspiBridge> bridge_;
};

}  // namespace freedesktop
