#pragma once
// One D-Bus connection (sd-bus) driven by the layer's poll loop: its descriptor, the events and
// the time it waits for, and processing without ever blocking. When the peer goes away the
// connection closes itself, and whoever uses it sees it as gone.
#include <systemd/sd-bus.h>

#include <memory>
#include <optional>
#include <string>

#include "runner/window_layer.hpp"

namespace freedesktop {

class DbusConnection {
  public:
    // The session bus; null when there is none.
    static std::unique_ptr<DbusConnection> open_session();
    // A bus by address, e.g. the accessibility bus; null when it cannot be reached.
    static std::unique_ptr<DbusConnection> open_address(const std::string& address);
    ~DbusConnection();
    DbusConnection(const DbusConnection&) = delete;
    DbusConnection& operator=(const DbusConnection&) = delete;

    // Null once the connection has gone.
    sd_bus* bus() const { return bus_; }
    bool open() const { return bus_ != nullptr; }
    // Whether the bus has answered the greeting, so that our unique name is known.
    bool ready() const;

    int fd() const;
    short events() const;
    // When sd-bus must be called again even if nothing arrives (a method call's time-out).
    std::optional<runner::Clock::time_point> wake_time() const;
    // Handles what has arrived, until `deadline` or runner::limits::max_drain_events messages,
    // whichever comes first (the rest is handled on the next turn; wake_time() is then now).
    // Closes the connection if it broke.
    void process(runner::Clock::time_point deadline);
    // Writes what is queued until `deadline` at most (before closing, so that the last messages
    // leave); a peer that stopped reading holds nothing up past it.
    void flush(runner::Clock::time_point deadline);

  private:
    explicit DbusConnection(sd_bus* bus) : bus_(bus) {}
    void close();

    sd_bus* bus_;
    bool backlog_ = false;  // the last process() stopped before sd-bus had nothing left
    bool call_timeout_set_ = false;
};

}  // namespace freedesktop
