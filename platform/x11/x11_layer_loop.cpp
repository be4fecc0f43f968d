// The event loop: bounded drains of every source, then one poll() until the next thing to do.
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "freedesktop/atspi_bridge.hpp"
#include "freedesktop/dbus_connection.hpp"
#include "runner/limits.hpp"
#include "x11/x11_layer.hpp"
#include "x11/x11_window.hpp"

namespace x11 {

void X11Layer::drain_events() {
    // One time slice and one count for everything that arrived, so that a peer sending faster
    // than we read delays the next frame by at most the slice; the rest waits for the next turn.
    const runner::Clock::time_point deadline = now() + runner::limits::max_drain_time;
    for (int taken = 0; taken < runner::limits::max_drain_events && XPending(display_) > 0;
         ++taken) {
        XEvent event;
        XNextEvent(display_, &event);
        dispatch(event);
        if (handler_ && handler_->exit_requested()) return;
        if (now() >= deadline) break;
    }
    if (handler_) {
        wake_.drain([this](const toolkit::RepaintRequest& r) { handler_->repaint_requested(r); });
    }
    if (freedesktop::DbusConnection* session = session_bus()) session->process(deadline);
    if (window_ && window_->bridge()) window_->bridge()->process(deadline);
}

void X11Layer::before_frame() {
    if (resources_changed_) rescan_scale();
    if (window_) window_->write_theme_variant();
}

void X11Layer::wait(std::optional<runner::Clock::time_point> until) {
    pollfd fds[4];
    nfds_t n = 0;
    fds[n++] = pollfd{ConnectionNumber(display_), POLLIN, 0};
    fds[n++] = pollfd{wake_.read_fd(), POLLIN, 0};
    const auto add_bus = [&](freedesktop::DbusConnection* bus) {
        if (!bus || !bus->open()) return;
        fds[n++] = pollfd{bus->fd(), bus->events(), 0};
        if (const auto t = bus->wake_time(); t && (!until || *t < *until)) until = t;
    };
    add_bus(session_bus());
    if (window_ && window_->bridge()) add_bus(window_->bridge()->connection());

    int timeout_ms = -1;
    if (until) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now()).count();
        timeout_ms = static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
    }
    poll(fds, n, timeout_ms);
}

void X11Layer::run(runner::EventHandler& handler) {
    handler_ = &handler;
    handler.resumed();
    while (!handler.exit_requested()) {
        drain_events();
        if (handler.exit_requested()) break;
        if (paint_requested_) {
            // The window system's paint request, answered at once.
            paint_requested_ = false;
            before_frame();
            handler.redraw_requested();
            continue;
        }
        const std::optional<runner::Clock::time_point> until = handler.about_to_wait();
        if (handler.exit_requested()) break;
        if (paint_requested_) continue;
        // Nothing will be drawn before the next wake-up: what waits for a frame is done now.
        if (!until) before_frame();
        // Requests written in the meantime must reach the server before we sleep.
        XFlush(display_);
        if (QLength(display_) > 0) continue;
        wait(until);
    }
    wake_.close_for_posting();
    handler.loop_exiting();
    handler_ = nullptr;
}

}  // namespace x11
