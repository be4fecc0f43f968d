#include "wayland/wayland_layer.hpp"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "runner/error_catalogue.hpp"
#include "runner/limits.hpp"
#include "wayland/client_log.hpp"
#include "wayland/protocols/fractional-scale-v1-client-protocol.h"
#include "wayland/protocols/viewporter-client-protocol.h"
#include "wayland/protocols/xdg-decoration-unstable-v1-client-protocol.h"
#include "wayland/protocols/xdg-shell-client-protocol.h"
#include "wayland/seat.hpp"
#include "wayland/wayland_drop_target.hpp"
#include "wayland/wayland_window.hpp"

namespace wayland {

namespace {

// The compositor judges by the pong whether the program still responds; it goes out with the next
// flush, so a blocked loop answers late.
void on_ping(void*, xdg_wm_base* wm_base, std::uint32_t serial) {
    xdg_wm_base_pong(wm_base, serial);
}
const xdg_wm_base_listener wm_base_listener = {&on_ping};

void on_output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, const char*, const char*, std::int32_t) {}

// Keeps the rate of the current mode only, as an output may announce others too. The unit is
// millihertz: 59940 is 59.94 Hz.
void on_output_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t, std::int32_t,
                    std::int32_t refresh) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    static_cast<Output*>(data)->refresh_mhz = refresh;  // bounded where it is used
}

void on_output_done(void*, wl_output*) {}

void on_output_scale(void* data, wl_output*, std::int32_t scale) {
    auto& output = *static_cast<Output*>(data);
    output.scale = scale;  // bounded where it is used
    // There is no window yet while connect() gathers the outputs; the scale stored here then
    // serves the window's first guess.
    if (WaylandWindow* window = output.layer->window()) window->outputs_changed();
}

// The listener grows with libwayland's versions; events of versions above the one bound never
// come, so their members stay null.
wl_output_listener make_output_listener() {
    wl_output_listener listener{};
    listener.geometry = &on_output_geometry;
    listener.mode = &on_output_mode;
    listener.done = &on_output_done;
    listener.scale = &on_output_scale;
    return listener;
}
const wl_output_listener output_listener = make_output_listener();

}  // namespace

const wl_registry_listener registry_listener = {&WaylandLayer::on_global,
                                                &WaylandLayer::on_global_remove};

namespace {

// Why connecting failed, naming what libwayland tried: the descriptor WAYLAND_SOCKET names
// (which libwayland takes first, and forgets only once connected), else the display's name.
runner::Error not_connected() {
    const std::string why = client_log::last();
    if (const char* socket = std::getenv("WAYLAND_SOCKET"))
        return runner::errors::no_compositor_on_socket(runner::limits::error_text(socket), why);
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return runner::errors::no_compositor(runner::limits::error_text(name ? name : "wayland-0"),
                                         why);
}

}  // namespace

common::Result<std::unique_ptr<WaylandLayer>, runner::Error> WaylandLayer::connect(
    std::string app_name, std::chrono::milliseconds patience) {
    // libwayland's messages stay off standard error from the first call on.
    client_log::install();
    client_log::clear();
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return common::Unexpected{not_connected()};
    auto layer = std::unique_ptr<WaylandLayer>(new WaylandLayer(display, std::move(app_name)));
    if (!layer->desktop().ok()) return common::Unexpected{runner::errors::wake_pipe_failed()};
    layer->registry_.reset(wl_display_get_registry(display));
    wl_registry_add_listener(layer->registry_, &registry_listener, layer.get());
    // The globals, then the first events of each (output scales and modes, seat capabilities),
    // both within one bound: a peer that takes the connection and never answers is no compositor.
    const runner::Clock::time_point deadline = layer->now() + patience;
    if (!layer->sync(deadline) || !layer->sync(deadline)) {
        if (wl_display_get_error(display) != 0)
            return common::Unexpected{runner::errors::compositor_closed(layer->protocol_error())};
        return common::Unexpected{runner::errors::compositor_silent(patience)};
    }
    if (!layer->compositor_)
        return common::Unexpected{runner::errors::compositor_lacks("wl_compositor 4")};
    if (!layer->wm_base_)
        return common::Unexpected{runner::errors::compositor_lacks("xdg_wm_base")};
    return layer;
}

void WaylandLayer::make_drop_target() {
    // Called when either the seat or the manager is bound, because globals arrive in no fixed
    // order; the last condition makes a repeated call harmless.
    if (drops_allowed_ && seat_ && data_device_manager_ && !drop_)
        drop_ = std::make_unique<DropTarget>(*this, data_device_manager_, seat_->seat());
}

WaylandLayer::WaylandLayer(wl_display* display, std::string app_name)
    : display_(display), app_name_(std::move(app_name)) {
    // A write to a socket whose compositor has gone would raise SIGPIPE and end the process with
    // no error line; ignored, the write fails and the loop reports the lost connection.
    signal(SIGPIPE, SIG_IGN);
}

WaylandLayer::~WaylandLayer() {
    // The buses, the drop target and the seat first, then the globals and the display as the
    // members are declared.
    desktop().close();
    drop_.reset();
    seat_.reset();
}

void WaylandLayer::on_global(void* data, wl_registry* registry, std::uint32_t name,
                             const char* interface, std::uint32_t version) {
    auto& layer = *static_cast<WaylandLayer*>(data);
    const auto is = [interface](const wl_interface& i) {
        return std::strcmp(interface, i.name) == 0;
    };
    const auto bind = [&](const wl_interface& i, std::uint32_t most) {
        return wl_registry_bind(registry, name, &i, std::min(version, most));
    };
    if (is(wl_compositor_interface) && !layer.compositor_ && version >= 4) {
        // Version 6 brings the surface's preferred buffer scale, where libwayland knows it.
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
        constexpr std::uint32_t compositor_version = 6;
#else
        constexpr std::uint32_t compositor_version = 4;
#endif
        layer.compositor_.reset(
            static_cast<wl_compositor*>(bind(wl_compositor_interface, compositor_version)));
    } else if (is(xdg_wm_base_interface) && !layer.wm_base_) {
        layer.wm_base_.reset(static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface, 2)));
        xdg_wm_base_add_listener(layer.wm_base_, &wm_base_listener, nullptr);
    } else if (is(wl_seat_interface) && !layer.seat_) {
        // The first seat: a desktop has one; more would be a multi-seat setup of several users.
        layer.seat_ =
            std::make_unique<Seat>(layer, static_cast<wl_seat*>(bind(wl_seat_interface, 5)), name);
        layer.make_drop_target();
    } else if (is(wl_output_interface) && version >= 2 &&
               layer.outputs_.size() < runner::limits::max_list_entries) {
        auto output = std::make_unique<Output>();
        output->layer = &layer;
        output->name = name;
        output->output.reset(static_cast<wl_output*>(bind(wl_output_interface, 2)));
        wl_output_add_listener(output->output, &output_listener, output.get());
        layer.outputs_.push_back(std::move(output));
    } else if (is(wp_viewporter_interface) && !layer.viewporter_) {
        layer.viewporter_.reset(static_cast<wp_viewporter*>(bind(wp_viewporter_interface, 1)));
    } else if (is(wp_fractional_scale_manager_v1_interface) && !layer.fractional_) {
        layer.fractional_.reset(static_cast<wp_fractional_scale_manager_v1*>(
            bind(wp_fractional_scale_manager_v1_interface, 1)));
    } else if (is(zxdg_decoration_manager_v1_interface) && !layer.decoration_) {
        layer.decoration_.reset(static_cast<zxdg_decoration_manager_v1*>(
            bind(zxdg_decoration_manager_v1_interface, 1)));
    } else if (is(wl_data_device_manager_interface) && !layer.data_device_manager_) {
        layer.data_device_manager_.reset(
            static_cast<wl_data_device_manager*>(bind(wl_data_device_manager_interface, 3)));
        layer.make_drop_target();
    } else if (is(wl_shm_interface) && !layer.shm_) {
        layer.shm_.reset(static_cast<wl_shm*>(bind(wl_shm_interface, 1)));
    }
}

void WaylandLayer::on_global_remove(void* data, wl_registry*, std::uint32_t name) {
    auto& layer = *static_cast<WaylandLayer*>(data);
    if (layer.seat_ && layer.seat_->name() == name) {
        layer.drop_.reset();
        layer.seat_.reset();
        return;
    }
    const auto gone = std::find_if(layer.outputs_.begin(), layer.outputs_.end(),
                                   [name](const auto& o) { return o->name == name; });
    if (gone == layer.outputs_.end()) return;
    if (layer.window_) layer.window_->output_gone((*gone)->output);
    layer.outputs_.erase(gone);
}

// Null for an output that was never bound, for instance one past the cap; callers skip those.
const Output* WaylandLayer::output(wl_output* output) const {
    for (const auto& o : outputs_)
        if (o->output == output) return o.get();
    return nullptr;
}

void WaylandLayer::window_destroyed(const WaylandWindow* window) {
    // A window whose set-up failed is destroyed before it was ever recorded here, so only the
    // recorded one clears the pointer.
    if (window_ == window) window_ = nullptr;
}

freedesktop::AtspiBridge* WaylandLayer::bridge() const {
    return window_ ? window_->bridge() : nullptr;
}

common::Result<std::unique_ptr<runner::Window>, runner::Error> WaylandLayer::create_window(
    const runner::WindowAttributes& attributes, runner::EventHandler& handler) {
    handler_ = &handler;
    // Drops are taken only where the settings allow them.
    if (!attributes.drag_and_drop) {
        drops_allowed_ = false;
        drop_.reset();
    }
    // The system theme, for the input state of the first frame, and live after it: asked now, its
    // answer awaited once OpenGL is set up.
    desktop().connect_bus([this](std::optional<toolkit::Theme>) {
        if (window_ && handler_) handler_->window_info_changed();
    });
    auto window = WaylandWindow::create(*this, attributes);
    if (!window) return common::Unexpected{std::move(window.error())};
    desktop().wait_for_portal();
    window_ = window->get();
    return std::unique_ptr<runner::Window>(std::move(*window));
}

bool WaylandLayer::read_and_dispatch(int timeout_ms) {
    // libwayland's own protocol for a loop of one's own: events already queued are dispatched
    // first, then requests are flushed and the socket read once, at most one buffer of events.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) return false;
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        return false;
    }
    freedesktop::PollSet fds;
    fds.add(wl_display_get_fd(display_), POLLIN);
    fds.add(drop_ ? drop_->read_fd() : -1, POLLIN);  // -1 is skipped
    desktop().add_to(fds, bridge());
    if (fds.wait(timeout_ms) > 0 && fds[0].revents != 0) {
        if (wl_display_read_events(display_) < 0) return false;
    } else {
        wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) return false;
    if (window_) window_->settle();
    return true;
}

bool WaylandLayer::sync(runner::Clock::time_point deadline) {
    bool done = false;
    static const wl_callback_listener listener = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    const Proxy<wl_callback> callback(wl_display_sync(display_));
    if (!callback) return false;
    wl_callback_add_listener(callback, &listener, &done);
    return dispatch_until([&done] { return done; },
                          std::chrono::ceil<std::chrono::milliseconds>(deadline - now()));
}

bool WaylandLayer::dispatch_until(const std::function<bool()>& done,
                                  std::chrono::milliseconds patience) {
    const auto deadline = now() + patience;
    while (!done()) {
        // Rounded up, so that 0.3 ms left waits 1 ms rather than spinning with a timeout of 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now()).count();
        if (left <= 0 || !read_and_dispatch(static_cast<int>(left))) return false;
    }
    return true;
}

bool WaylandLayer::may_paint() const {
    // An urgent paint does not wait for the frame callback, which a hidden window may never get.
    return window_ && (urgent_paint_ || !window_->waiting_for_frame());
}

common::Result<void, runner::Error> WaylandLayer::run(runner::EventHandler& handler) {
    handler_ = &handler;
    handler.resumed();
    bool lost = false;
    while (!handler.exit_requested()) {
        if (paint_wanted_ && may_paint()) {
            paint_wanted_ = urgent_paint_ = false;
            handler.redraw_requested();
            if (handler.exit_requested()) break;
        }
        std::optional<runner::Clock::time_point> until = handler.about_to_wait();
        if (handler.exit_requested()) break;
        // The layer's own wake-ups: a key repeat, a drop's list given up.
        std::optional<runner::Clock::time_point> own = desktop().bus_wake_time(bridge());
        if (seat_) freedesktop::keep_earliest(own, seat_->next_repeat());
        if (drop_) freedesktop::keep_earliest(own, drop_->deadline());
        if (paint_wanted_) {
            // A frame is due: drawn at once where the compositor has asked for one; otherwise the
            // loop sleeps until its frame callback (or other input) arrives. A hidden window gets
            // none, and then costs nothing.
            until = may_paint() ? std::optional{now()} : std::nullopt;
        }
        freedesktop::keep_earliest(until, own);
        if (!read_and_dispatch(freedesktop::poll_timeout_ms(until, now()))) {
            lost = true;
            break;
        }
        desktop().drain_repaints(handler);
        if (seat_) seat_->repeat_keys(now());
        if (drop_) drop_->pump(now());
        // Within one slice, so that a peer that sends faster than we read cannot stop frames.
        const runner::Clock::time_point deadline = now() + runner::limits::max_drain_time;
        desktop().drain_buses(bridge(), deadline);
    }
    desktop().stop_posting();
    handler.loop_exiting();
    handler_ = nullptr;
    if (lost) {
        return common::Unexpected{lost_connection()};
    }
    return {};
}

std::string WaylandLayer::protocol_error() const {
    // libwayland logs the compositor's error event as it takes it; any other failure (the
    // compositor gone, a write refused) leaves nothing worth adding.
    const wl_interface* on = nullptr;
    wl_display_get_protocol_error(display_, &on, nullptr);
    return on ? client_log::last() : std::string();
}

runner::Error WaylandLayer::lost_connection() const {
    return runner::errors::compositor_lost(protocol_error());
}

}  // namespace wayland
