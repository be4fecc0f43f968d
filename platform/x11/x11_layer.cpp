#include "x11/x11_layer.hpp"

#include <X11/Xatom.h>

#include <utility>

#include "runner/error_catalogue.hpp"
#include "runner/limits.hpp"
#include "x11/crtc_rates.hpp"
#include "x11/window_property.hpp"
#include "x11/x11_keyboard.hpp"
#include "x11/x11_window.hpp"
#include "x11/x_errors.hpp"

namespace x11 {

namespace {

// The display connection once the layer is gone; it lives as long as the process.
Display* open_until_exit = nullptr;

}  // namespace

common::Result<std::unique_ptr<X11Layer>, runner::Error> X11Layer::open(std::string app_name) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        return common::Unexpected{runner::errors::no_x_display(name ? name : "")};
    }
    install_error_handler();
    auto layer = std::unique_ptr<X11Layer>(new X11Layer(display, std::move(app_name)));
    if (!layer->atoms_.intern(display) || !layer->desktop().ok()) {
        return common::Unexpected{runner::errors::x_setup_failed()};
    }
    return layer;
}

X11Layer::X11Layer(Display* display, std::string app_name)
    : display_(display), app_name_(std::move(app_name)) {}

X11Layer::~X11Layer() {
    desktop().close();
    keyboard_.reset();
    // Workaround(Mesa): the connection is left for the process's end to close; closing it here
    // would make GLX unload the driver, whose exit handlers and allocations still point into
    // its code.
    XFlush(display_);
    open_until_exit = display_;
}

std::string X11Layer::accessibility_bus_hint() const {
    std::optional<WindowProperty> address =
        read_property(display_, DefaultRootWindow(display_), atoms_.at_spi_bus, XA_STRING,
                      runner::limits::max_bus_address_bytes);
    // A longer one is no address of ours.
    if (!address || address->format != 8 || address->cut) return {};
    return std::move(address->bytes);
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
    resources_changed_ = false;
    // The refresh rate the window reads comes from the CRTCs; a change of them reaches it.
    randr_event_base_ = select_crtc_changes(display_, DefaultRootWindow(display_));

    // The system theme, for the input state of the first frame: asked now, its answer awaited
    // once OpenGL is set up.
    desktop().connect_bus([this](std::optional<toolkit::Theme>) { theme_changed_ = true; });

    auto window = X11Window::create(*this, attributes, read_scale());
    if (!window) return common::Unexpected{std::move(window.error())};
    desktop().wait_for_portal();
    window_ = window->get();
    window_->set_system_theme(system_theme());
    theme_changed_ = false;  // the answer awaited above is already in
    XFlush(display_);
    return std::unique_ptr<runner::Window>(std::move(*window));
}

void X11Layer::publish_theme() {
    if (!theme_changed_ || !window_) return;
    theme_changed_ = false;
    window_->set_system_theme(system_theme());
    if (handler_) handler_->window_info_changed();
}

}  // namespace x11
