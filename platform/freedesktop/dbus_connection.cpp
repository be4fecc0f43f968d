#include "freedesktop/dbus_connection.hpp"

#include <chrono>
#include <cstdint>

#include "runner/limits.hpp"

namespace freedesktop {

namespace {

// A peer that does not answer must not hold anything up for long: calls made once the bus has
// answered the greeting time out after this (earlier ones, sent during set-up, get sd-bus's
// default). No call blocks.
constexpr std::uint64_t call_timeout_usec = 500'000;

}  // namespace

std::unique_ptr<DbusConnection> DbusConnection::open_session() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0 || !bus) return nullptr;
    return std::unique_ptr<DbusConnection>(new DbusConnection(bus));
}

std::unique_ptr<DbusConnection> DbusConnection::open_address(const std::string& address) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return nullptr;
    // Trusted: otherwise sd-bus checks every caller's privileges with a blocking query of the
    // bus daemon before each method call, and our objects hold nothing that needs guarding.
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_set_trusted(bus, 1) < 0 || sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return nullptr;
    }
    return std::unique_ptr<DbusConnection>(new DbusConnection(bus));
}

DbusConnection::~DbusConnection() {
    close();
}

void DbusConnection::close() {
    if (!bus_) return;
    // No flush: a peer that stopped reading must not hold the program up, not even at exit.
    sd_bus_close_unref(bus_);
    bus_ = nullptr;
}

bool DbusConnection::ready() const {
    return bus_ && sd_bus_is_ready(bus_) > 0;
}

int DbusConnection::fd() const {
    return bus_ ? sd_bus_get_fd(bus_) : -1;
}

short DbusConnection::events() const {
    if (!bus_) return 0;
    const int e = sd_bus_get_events(bus_);
    return e > 0 ? static_cast<short>(e) : 0;
}

std::optional<runner::Clock::time_point> DbusConnection::wake_time() const {
    if (backlog_) return runner::Clock::now();
    std::uint64_t usec = 0;
    if (!bus_ || sd_bus_get_timeout(bus_, &usec) < 0 || usec == UINT64_MAX) return std::nullopt;
    // sd-bus counts on CLOCK_MONOTONIC, which is what steady_clock reads on Linux.
    return runner::Clock::time_point(std::chrono::microseconds(usec));
}

void DbusConnection::process(runner::Clock::time_point deadline) {
    if (!bus_) return;
    int r = 0;
    for (int taken = 0; taken < runner::limits::max_drain_events; ++taken) {
        r = sd_bus_process(bus_, nullptr);
        if (r <= 0 || runner::Clock::now() >= deadline) break;
    }
    // Cut short, sd-bus may hold whole messages already read from the socket, which poll()
    // cannot see: the loop comes back at once.
    backlog_ = r > 0;
    if (r < 0) {
        close();  // the bus went away: drop it, never block or crash on it
        return;
    }
    // Only once the greeting is answered: sd-bus checks time-outs before it reads, so a greeting
    // sent before a set-up that outlasts the short time-out (OpenGL on a loaded machine) would
    // count as unanswered, though its answer waits in the socket, and the bus would be dropped.
    if (!call_timeout_set_ && ready()) {
        sd_bus_set_method_call_timeout(bus_, call_timeout_usec);
        call_timeout_set_ = true;
    }
}

void DbusConnection::flush(runner::Clock::time_point deadline) {
    while (bus_) {
        std::uint64_t queued = 0;
        if (sd_bus_get_n_queued_write(bus_, &queued) < 0 || queued == 0) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - runner::Clock::now());
        if (left.count() <= 0) return;
        // Processing writes what the socket takes without blocking; then wait until it takes
        // more.
        const int r = sd_bus_process(bus_, nullptr);
        if (r < 0) {
            close();
            return;
        }
        if (r == 0) sd_bus_wait(bus_, static_cast<std::uint64_t>(left.count()));
    }
}

}  // namespace freedesktop
