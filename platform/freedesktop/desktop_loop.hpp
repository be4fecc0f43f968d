#pragma once
// What the Linux layers' event loops share besides their own connection: the wake-up pipe for
// repaint requests from other threads, the session bus with the settings portal, and the bounded
// turn over both D-Bus connections (session, accessibility) within the loop's drain slice. The
// layer owns one, polls its descriptors beside its own and drains it each turn.
#include <poll.h>

#include <chrono>
#include <memory>
#include <optional>

#include "freedesktop/settings_portal.hpp"
#include "freedesktop/wake_pipe.hpp"
#include "runner/window_layer.hpp"
#include "toolkit/style.hpp"

namespace freedesktop {

class AtspiBridge;
class DbusConnection;
class DesktopBus;

// The poll() timeout that ends at `until`: -1 without one, else the milliseconds left rounded up
// (a wake-up never comes early), 0 for a time past, at most a day.
int poll_timeout_ms(std::optional<runner::Clock::time_point> until, runner::Clock::time_point now);

// `earliest` becomes `other` where that is sooner (or `earliest` is unset).
void keep_earliest(std::optional<runner::Clock::time_point>& earliest,
                   std::optional<runner::Clock::time_point> other);

// The descriptors of one poll(); what does not fit is left out.
class PollSet {
  public:
    static constexpr std::size_t capacity = 8;
    void add(int fd, short events);
    // poll() for at most `timeout_ms`; what poll() returns.
    int wait(int timeout_ms);
    const pollfd& operator[](std::size_t i) const { return fds_[i]; }
    std::size_t size() const { return size_; }

  private:
    // A plain array: the compiler sees its size at poll(), which FORTIFY then checks the count
    // against (it cannot see through std::array::data()).
    pollfd fds_[capacity]{};
    std::size_t size_ = 0;
};

class DesktopLoop {
  public:
    DesktopLoop();
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    // Whether the wake-up pipe could be made.
    bool ok() const { return wake_.ok(); }

    // Connects to the session bus (if there is one) and asks the portal for the theme; `changed`
    // is called from within `drain_buses` whenever it changes.
    void connect_bus(SettingsPortal::ThemeChanged changed);
    // See DesktopBus::wait_for_portal.
    void wait_for_portal();
    std::optional<toolkit::Theme> system_theme() const;
    // The session bus, while there is one.
    DbusConnection* session_bus() const;

    // Any thread.
    void post_repaint(const toolkit::RepaintRequest& request) { wake_.post(request); }
    static void sleep(std::chrono::milliseconds duration);

    // The wake-up pipe and the open buses (`bridge` brings the accessibility bus; may be null).
    void add_to(PollSet& fds, const AtspiBridge* bridge) const;
    // The earliest time sd-bus must be called again on either bus, if any.
    std::optional<runner::Clock::time_point> bus_wake_time(const AtspiBridge* bridge) const;
    // Every repaint request that has arrived, to the handler.
    void drain_repaints(runner::EventHandler& handler);
    // Both buses, each until `deadline` or its bound of messages.
    void drain_buses(AtspiBridge* bridge, runner::Clock::time_point deadline);

    // Once the loop has ended: posts are ignored from then on.
    void stop_posting() { wake_.close_for_posting(); }
    // Stops posting and closes the session bus (the layer does this before its own teardown).
    void close();

  private:
    WakePipe wake_;
    std::unique_ptr<DesktopBus> bus_;
};

}  // namespace freedesktop
