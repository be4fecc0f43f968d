/*
 * Opens the session bus, puts the portal's question on it, and can hold set-up back for the answer
 * by alternating message processing with poll().
 */
#include "freedesktop/desktop_bus.hpp"

#include <poll.h>

#include <algorithm>
#include <utility>

namespace freedesktop {

DesktopBus::DesktopBus(SettingsPortal::ThemeChanged changed)
    : session_(DbusConnection::open_session()),
      portal_(session_ ? session_->bus() : nullptr, std::move(changed)),
      asked_(std::chrono::steady_clock::now()) {}

DbusConnection* DesktopBus::session() const {
    return session_ && session_->open() ? session_.get() : nullptr;
}

void DesktopBus::wait_for_portal() {
    const runner::Clock::time_point deadline = asked_ + portal_patience;
    while (DbusConnection* bus = session()) {
        if (portal_.answered() || runner::Clock::now() >= deadline) return;
        bus->process(deadline);
        // Processing may have brought the answer or closed the bus; polling then would only waste
        // the time left.
        if (portal_.answered() || !bus->open()) return;
        pollfd fd{bus->fd(), bus->events(), 0};
        // Rounded up, so that 0.4 ms left polls for 1 ms rather than spinning with a zero
        // time-out.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - runner::Clock::now()).count();
        poll(&fd, 1, static_cast<int>(std::max<long long>(0, left)));
    }
}

}  // namespace freedesktop
