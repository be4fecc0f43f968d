/*
 * Supplies the parts of an event loop turn that serve the wake-up pipe and the D-Bus connections.
 * A turn gathers descriptors with add_to, turns bus_wake_time into a timeout through
 * poll_timeout_ms, waits in PollSet, then drains repaints and buses. Until connect_bus has run,
 * and again after close, there is no session bus and the bus steps pass over it.
 */
#include "freedesktop/desktop_loop.hpp"

#include <algorithm>
#include <thread>
#include <utility>

#include "freedesktop/atspi_bridge.hpp"
#include "freedesktop/dbus_connection.hpp"
#include "freedesktop/desktop_bus.hpp"

namespace freedesktop {

namespace {

DbusConnection* open_bus_of(const AtspiBridge* bridge) {
    if (!bridge) return nullptr;
    DbusConnection* bus = bridge->connection();
    return bus && bus->open() ? bus : nullptr;
}

}  // namespace

int poll_timeout_ms(std::optional<runner::Clock::time_point> until, runner::Clock::time_point now) {
    if (!until) return -1;
    // Rounding down would wake the loop early and spin it with zero timeouts: 1.2 ms left gives 2,
    // and 3 ms overdue is clamped from -3 to 0, since a negative timeout waits forever.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
}

void keep_earliest(std::optional<runner::Clock::time_point>& earliest,
                   std::optional<runner::Clock::time_point> other) {
    if (other && (!earliest || *other < *earliest)) earliest = other;
}

void PollSet::add(int fd, short events) {
    if (size_ < capacity) fds_[size_++] = pollfd{fd, events, 0};
}

int PollSet::wait(int timeout_ms) {
    return poll(fds_, static_cast<nfds_t>(size_), timeout_ms);
}

// Defined here, where DesktopBus is complete, because the unique_ptr member must be able to delete
// it.
DesktopLoop::DesktopLoop() = default;
DesktopLoop::~DesktopLoop() = default;

void DesktopLoop::connect_bus(SettingsPortal::ThemeChanged changed) {
    bus_ = std::make_unique<DesktopBus>(std::move(changed));
}

void DesktopLoop::wait_for_portal() {
    if (bus_) bus_->wait_for_portal();
}

std::optional<toolkit::Theme> DesktopLoop::system_theme() const {
    return bus_ ? bus_->theme() : std::nullopt;
}

DbusConnection* DesktopLoop::session_bus() const {
    return bus_ ? bus_->session() : nullptr;
}

void DesktopLoop::sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void DesktopLoop::add_to(PollSet& fds, const AtspiBridge* bridge) const {
    fds.add(wake_.read_fd(), POLLIN);
    // The events wanted change as sd-bus queues writes, so the set has to be built afresh for each
    // wait.
    for (const DbusConnection* bus : {session_bus(), open_bus_of(bridge)})
        if (bus) fds.add(bus->fd(), bus->events());
}

std::optional<runner::Clock::time_point> DesktopLoop::bus_wake_time(
    const AtspiBridge* bridge) const {
    std::optional<runner::Clock::time_point> earliest;
    for (const DbusConnection* bus : {session_bus(), open_bus_of(bridge)})
        if (bus) keep_earliest(earliest, bus->wake_time());
    return earliest;
}

void DesktopLoop::drain_repaints(runner::EventHandler& handler) {
    wake_.drain([&handler](const toolkit::RepaintRequest& r) { handler.repaint_requested(r); });
}

void DesktopLoop::drain_buses(AtspiBridge* bridge, runner::Clock::time_point deadline) {
    if (DbusConnection* session = session_bus()) session->process(deadline);
    if (bridge) bridge->process(deadline);
}

void DesktopLoop::close() {
    wake_.close_for_posting();
    // Pointers obtained from session_bus() dangle from here on.
    bus_.reset();
}

}  // namespace freedesktop
