#pragma once
// The session bus and the settings portal on it, as a window layer holds them for its lifetime.
#include <chrono>
#include <memory>
#include <optional>

#include "freedesktop/dbus_connection.hpp"
#include "freedesktop/settings_portal.hpp"
#include "toolkit/style.hpp"

namespace freedesktop {

class DesktopBus {
  public:
    // Connects to the session bus (if there is one) and asks the portal; `changed` is called from
    // within the bus's processing whenever the system theme changes.
    explicit DesktopBus(SettingsPortal::ThemeChanged changed);

    // The session bus, while it is open.
    DbusConnection* session() const;
    std::optional<toolkit::Theme> theme() const { return portal_.theme(); }

    // How long after the question set-up waits for a running portal's first answer.
    static constexpr std::chrono::milliseconds portal_patience{100};

    // Waits until `portal_patience` after the question at most for a running portal's first
    // answer, so that the first frame already shows the desktop's theme; whatever set-up does in
    // between (OpenGL) overlaps the round trip. A portal that must first be started answers
    // later, and its theme then shows from the next frame on.
    void wait_for_portal();

  private:
    std::unique_ptr<DbusConnection> session_;
    SettingsPortal portal_;
    std::chrono::steady_clock::time_point asked_;
};

}  // namespace freedesktop
