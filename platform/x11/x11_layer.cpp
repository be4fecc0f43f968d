#include "x11/x11_layer.hpp"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "freedesktop/atspi_bridge.hpp"
#include "freedesktop/dbus_connection.hpp"
#include "freedesktop/desktop_bus.hpp"
#include "runner/limits.hpp"
#include "x11/crtc_rates.hpp"
#include "x11/keyboard.hpp"
#include "x11/x11_window.hpp"
#include "x11/x_errors.hpp"
#include "x11/xft_dpi.hpp"

namespace x11 {

namespace {

// How long set-up waits for a running portal's first answer (DesktopBus::wait_for_portal).
constexpr std::chrono::milliseconds portal_patience{100};

// The display connection once the layer is gone; it lives as long as the process.
Display* open_until_exit = nullptr;

// Events that tell the window's size, mapping, existence or focus. Anyone may send such an
// event with XSendEvent (send_event set); only the server's own are believed.
bool is_window_state_event(int type) {
    switch (type) {
        case ConfigureNotify:
        case MapNotify:
        case UnmapNotify:
        case DestroyNotify:
        case ReparentNotify:
        case GravityNotify:
        case CirculateNotify:
        case FocusIn:
        case FocusOut:
            return true;
        default:
            return false;
    }
}

}  // namespace

common::Result<std::unique_ptr<X11Layer>, runner::Error> X11Layer::open(std::string app_name) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        return common::Unexpected{runner::Error{
            runner::ErrorKind::event_loop,
            std::string("XOpenDisplay: cannot open display \"") + (name ? name : "") + "\""}};
    }
    install_error_handler();
    auto layer = std::unique_ptr<X11Layer>(new X11Layer(display, std::move(app_name)));
    if (!layer->atoms_.intern(display) || !layer->wake_.ok()) {
        return common::Unexpected{
            runner::Error{runner::ErrorKind::event_loop, "the X connection cannot be set up"}};
    }
    return layer;
}

X11Layer::X11Layer(Display* display, std::string app_name)
    : display_(display), app_name_(std::move(app_name)) {}

X11Layer::~X11Layer() {
    wake_.close_for_posting();
    bus_.reset();
    keyboard_.reset();
    // The connection is left for the process's end to close: closing it here would make GLX
    // unload the driver, whose exit handlers and allocations still point into its code.
    XFlush(display_);
    open_until_exit = display_;
}

std::optional<toolkit::Theme> X11Layer::system_theme() const {
    return bus_ ? bus_->theme() : std::nullopt;
}

freedesktop::DbusConnection* X11Layer::session_bus() const {
    return bus_ ? bus_->session() : nullptr;
}

std::string X11Layer::accessibility_bus_hint() const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string address;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), atoms_.at_spi_bus, 0, 1024, False,
                           XA_STRING, &type, &format, &count, &after, &data) == Success &&
        data && format == 8 && after == 0)  // a longer one is no address of ours
        address.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return address;
}

void X11Layer::window_destroyed(const X11Window* window) {
    if (window_ == window) window_ = nullptr;
}

common::Result<std::unique_ptr<runner::Window>, runner::Error> X11Layer::create_window(
    const runner::WindowAttributes& attributes, runner::EventHandler& handler) {
    handler_ = &handler;
    keyboard_ = std::make_unique<Keyboard>(display_);

    // The scale: Xft.dpi now, and again whenever the resource database changes.
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    scale_factor_ = 1.0;
    rescan_scale();
    // The refresh rate the window reads comes from the CRTCs; a change of them reaches it.
    randr_event_base_ = select_crtc_changes(display_, DefaultRootWindow(display_));

    // The system theme, for the input state of the first frame.
    bus_ = std::make_unique<freedesktop::DesktopBus>(
        [this](std::optional<toolkit::Theme> theme) { theme_changed(theme); });
    bus_->wait_for_portal(portal_patience);

    auto window = X11Window::create(*this, attributes, scale_factor_);
    if (!window) return common::Unexpected{std::move(window.error())};
    window_ = window->get();
    window_->set_theme_variant(system_theme());
    window_->write_theme_variant();
    XFlush(display_);
    return std::unique_ptr<runner::Window>(std::move(*window));
}

void X11Layer::post_repaint(const toolkit::RepaintRequest& request) {
    wake_.post(request);
}

void X11Layer::sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void X11Layer::rescan_scale() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string resources;
    resources_changed_ = false;
    constexpr long longs = static_cast<long>(runner::limits::max_property_bytes / 4);
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), atoms_.resource_manager, 0, longs,
                           False, XA_STRING, &type, &format, &count, &after, &data) == Success &&
        data && format == 8) {
        resources.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    const double scale = scale_from_resources(resources);
    if (scale == scale_factor_) return;
    scale_factor_ = scale;
    if (!window_) return;
    window_->rescale(scale);
    if (handler_) handler_->window_info_changed();
}

void X11Layer::theme_changed(std::optional<toolkit::Theme> theme) {
    if (!window_) return;
    window_->set_theme_variant(theme);  // written before the next frame
    if (handler_) handler_->window_info_changed();
}

void X11Layer::dispatch(XEvent& event) {
    if (keyboard_ && keyboard_->handle_xkb_event(event)) return;
    if (crtc_change(randr_event_base_, event)) {
        if (window_) window_->crtcs_changed();
        return;
    }
    if (event.type == PropertyNotify && event.xproperty.window == DefaultRootWindow(display_)) {
        // Re-read once before the next frame, however many changes arrive meanwhile: each read
        // may be megabytes.
        if (event.xproperty.atom == atoms_.resource_manager) resources_changed_ = true;
        return;
    }
    if (!window_ || !handler_ || event.xany.window != window_->id()) return;
    if (event.xany.send_event && is_window_state_event(event.type)) return;
    runner::EventHandler& handler = *handler_;
    switch (event.type) {
        case ConfigureNotify: {
            if (event.xconfigure.window != window_->id()) break;
            window_->moved();
            const runner::PixelSize size =
                runner::limits::client_size(event.xconfigure.width, event.xconfigure.height);
            if (window_->configured(size)) handler.resized(size);
            break;
        }
        case Expose:
            window_->exposed();
            if (event.xexpose.count == 0) paint_requested_ = true;
            break;
        case MapNotify:
            if (event.xmap.window == window_->id() && window_->mapped())
                handler.resized(window_->size());
            break;
        case UnmapNotify:
            if (event.xunmap.window == window_->id() && window_->unmapped())
                handler.resized({0, 0});
            break;
        case FocusIn:
        case FocusOut:
            // Pointer-root and grab notices say nothing about the window's own focus.
            if (event.xfocus.detail == NotifyPointer || event.xfocus.mode == NotifyGrab ||
                event.xfocus.mode == NotifyUngrab)
                break;
            if (window_->focus(event.type == FocusIn)) handler.focus_changed(event.type == FocusIn);
            break;
        case KeyPress:
        case KeyRelease:
            if (keyboard_) {
                if (auto key = keyboard_->translate(event.xkey)) handler.key(*key);
            }
            break;
        case ClientMessage:
            if (event.xclient.message_type == atoms_.wm_protocols && event.xclient.format == 32 &&
                static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wm_delete_window)
                handler.close_requested();
            else
                window_->drop_target().client_message(event.xclient);
            break;
        case SelectionNotify:
            window_->drop_target().selection_notify(event.xselection, handler);
            break;
        case PropertyNotify:
            if (event.xproperty.atom == atoms_.net_wm_state) window_->wm_state_changed();
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window_->id()) handler.destroyed();
            break;
        default:
            break;
    }
}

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
