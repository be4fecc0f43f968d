#include "wayland/wayland_window.hpp"

#include <wayland-client.h>

#include <algorithm>
#include <utility>

#include "freedesktop/library_messages.hpp"
#include "runner/error_catalogue.hpp"
#include "runner/limits.hpp"
#include "wayland/protocols/fractional-scale-v1-client-protocol.h"
#include "wayland/protocols/viewporter-client-protocol.h"
#include "wayland/protocols/xdg-decoration-unstable-v1-client-protocol.h"
#include "wayland/protocols/xdg-shell-client-protocol.h"
#include "wayland/wayland_layer.hpp"

namespace wayland {

namespace {

void* load_gl(const char* name, void* user) {
    return static_cast<const EglSurface*>(user)->proc_address(name);
}

WaylandWindow& window_of(void* data) {
    return *static_cast<WaylandWindow*>(data);
}

}  // namespace

// Where libwayland knows wl_surface 6 (1.22 on), the compositor may name the buffer scale it
// prefers itself; Debian 12's libwayland (1.21) does not, and the outputs' scales serve.
wl_surface_listener make_surface_listener() {
    wl_surface_listener listener{};
    listener.enter = &WaylandWindow::on_enter;
    listener.leave = &WaylandWindow::on_leave;
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
    listener.preferred_buffer_scale = [](void* data, wl_surface*, std::int32_t scale) {
        static_cast<WaylandWindow*>(data)->preferred_buffer_scale(scale);
    };
    listener.preferred_buffer_transform = [](void*, wl_surface*, std::uint32_t) {};
#endif
    return listener;
}
const wl_surface_listener surface_listener = make_surface_listener();
const wp_fractional_scale_v1_listener fractional_listener = {&WaylandWindow::on_preferred_scale};
const xdg_surface_listener xdg_surface_listener_ = {&WaylandWindow::on_surface_configure};
// Listeners grow with the protocol's versions; the events of versions above the one bound never
// come, so their members stay null.
xdg_toplevel_listener make_toplevel_listener() {
    xdg_toplevel_listener listener{};
    listener.configure = &WaylandWindow::on_toplevel_configure;
    listener.close = &WaylandWindow::on_close;
    return listener;
}
const xdg_toplevel_listener toplevel_listener = make_toplevel_listener();
const wl_callback_listener frame_listener = {&WaylandWindow::on_frame_done};

WaylandWindow::WaylandWindow(WaylandLayer& layer) : layer_(layer) {}

common::Result<std::unique_ptr<WaylandWindow>, runner::Error> WaylandWindow::create(
    WaylandLayer& layer, const runner::WindowAttributes& attributes) {
    auto window = std::unique_ptr<WaylandWindow>(new WaylandWindow(layer));
    WaylandWindow& w = *window;
    w.title_ = attributes.title;
    w.attributes_ = attributes;
    const auto no_window = [](std::string details) {
        return common::Unexpected{runner::errors::window_failed(std::move(details))};
    };
    w.surface_.reset(wl_compositor_create_surface(layer.compositor()));
    if (!w.surface_) return no_window("wl_compositor.create_surface failed");
    wl_surface_add_listener(w.surface_, &surface_listener, &w);
    if (layer.viewporter())
        w.viewport_.reset(wp_viewporter_get_viewport(layer.viewporter(), w.surface_));
    if (layer.fractional_scale_manager()) {
        w.fractional_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(
            layer.fractional_scale_manager(), w.surface_));
        wp_fractional_scale_v1_add_listener(w.fractional_, &fractional_listener, &w);
    }
    // The scale guessed until the compositor says one: the largest of all outputs, which is the
    // one scale there is on a desktop of one monitor. Whatever it says replaces the guess, and
    // the window has the settings' size in pixels at the scale it says (SurfaceSizing).
    std::vector<std::int32_t> scales;
    for (const auto& output : layer.outputs())
        scales.push_back(output->scale);
    w.sizing_ = SurfaceSizing(attributes.inner_size, buffer_scale(scales),
                              w.fractional_ != nullptr && w.viewport_ != nullptr);
    w.limits_ = toplevel_limits(attributes, w.sizing_.logical(), w.sizing_.scale());
    // Client-side decorations where the compositor draws none; else our own toplevel.
    if (!layer.decoration_manager() && attributes.decorations) {
        const DecorFrame::Start start{attributes.title, attributes.app_id, w.limits_,
                                      attributes.maximized, attributes.fullscreen};
        w.decor_ = DecorFrame::create(layer.display(), w.surface_, start, w);
    }
    if (!w.decor_) w.make_toplevel(attributes);

    // The role's first commit carries no buffer; the compositor answers with a configure, and only
    // then may a buffer be attached.
    wl_surface_commit(w.surface_);
    if (!layer.dispatch_until([&w] { return w.configured_; }, runner::limits::max_setup_wait)) {
        const std::string decor_failure = w.decor_ ? w.decor_->failure() : std::string();
        return no_window("the compositor did not configure the window" +
                         (decor_failure.empty() ? "" : "; libdecor: " + decor_failure));
    }
    w.physical_ = w.sizing_.physical();
    w.settle();

    {
        // The drivers' loaders speak on standard error while they look; the program does not.
        const freedesktop::LibraryMessagesMuted muted(freedesktop::driver_messages_asked_for());
        auto gl = EglSurface::create(layer.display(), w.surface_, layer.shm(), w.physical_,
                                     attributes.gl);
        if (!gl) return common::Unexpected{runner::errors::with_driver_hint(std::move(gl.error()))};
        w.gl_ = std::move(*gl);
    }
    return window;
}

void WaylandWindow::make_toplevel(const runner::WindowAttributes& attributes) {
    xdg_surface_.reset(xdg_wm_base_get_xdg_surface(layer_.wm_base(), surface_));
    xdg_surface_add_listener(xdg_surface_, &xdg_surface_listener_, this);
    toplevel_.reset(xdg_surface_get_toplevel(xdg_surface_));
    xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
    xdg_toplevel_set_title(toplevel_, attributes.title.c_str());
    // The desktop entry of this id gives the window its icon and groups it with its launcher.
    xdg_toplevel_set_app_id(toplevel_, attributes.app_id.c_str());
    if (layer_.decoration_manager()) {
        decoration_.reset(zxdg_decoration_manager_v1_get_toplevel_decoration(
            layer_.decoration_manager(), toplevel_));
        zxdg_toplevel_decoration_v1_set_mode(
            decoration_, attributes.decorations ? ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE
                                                : ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    if (limits_ != ToplevelLimits{}) {
        xdg_toplevel_set_min_size(toplevel_, static_cast<std::int32_t>(limits_.min.width),
                                  static_cast<std::int32_t>(limits_.min.height));
        xdg_toplevel_set_max_size(toplevel_, static_cast<std::int32_t>(limits_.max.width),
                                  static_cast<std::int32_t>(limits_.max.height));
    }
    // States asked for before the first commit, so the first configure already carries them.
    if (attributes.maximized) xdg_toplevel_set_maximized(toplevel_);
    if (attributes.fullscreen) xdg_toplevel_set_fullscreen(toplevel_, nullptr);
}

void WaylandWindow::send_limits() {
    const ToplevelLimits limits = toplevel_limits(attributes_, sizing_.logical(), sizing_.scale());
    if (limits == limits_) return;
    limits_ = limits;
    if (decor_) {
        decor_->set_limits(limits_);
    } else if (toplevel_) {
        xdg_toplevel_set_min_size(toplevel_, static_cast<std::int32_t>(limits_.min.width),
                                  static_cast<std::int32_t>(limits_.min.height));
        xdg_toplevel_set_max_size(toplevel_, static_cast<std::int32_t>(limits_.max.width),
                                  static_cast<std::int32_t>(limits_.max.height));
    }
}

WaylandWindow::~WaylandWindow() {
    layer_.window_destroyed(this);
    close_access_bridge();
    gl_.reset();  // surface and context before the window
    frame_.reset();
    decor_.reset();
    // The roles and scale objects before the surface they are on; then the requests leave.
    decoration_.reset();
    toplevel_.reset();
    xdg_surface_.reset();
    fractional_.reset();
    viewport_.reset();
    surface_.reset();
    wl_display_flush(layer_.display());
}

runner::WindowInfo WaylandWindow::info() const {
    runner::WindowInfo info;
    info.client_size = physical_;
    info.scale_factor = static_cast<float>(sizing_.scale().factor());
    info.focused = focused_;
    info.system_theme = layer_.system_theme();
    return info;
}

runner::NativeHandles WaylandWindow::native_handles() const {
    return {surface_, layer_.display()};
}

runner::GlContext WaylandWindow::gl_context() const {
    return {&load_gl, gl_.get()};
}

// A Wayland surface is shown by the first buffer it is given, which the present after this
// attaches; the compositor decides about activation.
void WaylandWindow::show_and_activate() {
    shown_ = true;
}

common::Result<void, std::string> WaylandWindow::make_current() {
    return gl_->make_current();
}

int WaylandWindow::buffer_age() {
    return gl_->buffer_age();
}

common::Result<void, runner::Error> WaylandWindow::present_changed(
    const toolkit::PixelRect& changed) {
    // A window the settings keep hidden never gets a buffer, which is what would map it; its
    // frames are drawn all the same, as on the other layers.
    if (!shown_) return {};
    // The compositor says when it wants the next frame; the swap commits the request with the
    // buffer.
    frame_.reset(wl_surface_frame(surface_));
    wl_callback_add_listener(frame_, &frame_listener, this);
    // The scale goes with the buffer of that size in the same commit: a fractional one as buffer
    // scale 1 shown at the logical size, so the compositor never scales the pixels.
    const SurfaceScale& scale = sizing_.scale();
    if (scale.fractional && viewport_) {
        wl_surface_set_buffer_scale(surface_, 1);
        wp_viewport_set_destination(viewport_, static_cast<std::int32_t>(sizing_.logical().width),
                                    static_cast<std::int32_t>(sizing_.logical().height));
    } else {
        wl_surface_set_buffer_scale(surface_, scale.buffer_scale);
        if (viewport_) wp_viewport_set_destination(viewport_, -1, -1);
    }
    auto swapped = gl_->swap_buffers(changed);
    if (!swapped) {
        if (wl_display_get_error(layer_.display()) != 0) {
            return common::Unexpected{layer_.lost_connection()};
        }
        return common::Unexpected{runner::errors::present_failed(swapped.error())};
    }
    // On screen at this size and scale (which may decide the window's size for good).
    if (*swapped == EglSurface::Swap::presented) sizing_.presented();
    if (*swapped == EglSurface::Swap::later) {
        // Nothing was committed, so no frame callback comes for this frame: the next is drawn
        // without one.
        frame_.reset();
        layer_.request_paint();
    }
    return {};
}

// Before the frame is drawn: the buffer it draws into is fetched at the size the EGL window has
// then. The scale goes with that buffer at the present.
void WaylandWindow::resized(runner::PixelSize physical, runner::EventHandler& handler) {
    physical_ = physical;
    if (gl_) gl_->resize(physical_);
    handler.resized(physical_);
}

void WaylandWindow::request_paint() {
    layer_.request_paint();
}

double WaylandWindow::refresh_rate() const {
    // The fastest output the window is on: its frame callbacks come at that rate.
    std::optional<double> hz;
    for (wl_output* entered : entered_) {
        if (const Output* output = layer_.output(entered); output && output->refresh_mhz > 0)
            hz = std::max(hz.value_or(0.0), output->refresh_mhz / 1000.0);
    }
    return runner::limits::refresh_rate(hz);
}

// Wayland has no stable protocol for a window's icon: the desktop entry named by the app_id
// gives it.
bool WaylandWindow::set_icon(runner::IconKind, const runner::IconImage&) {
    return false;
}

freedesktop::DesktopWindow::AccessBus WaylandWindow::access_bus() const {
    // Wayland publishes no accessibility bus of its own: the environment or the session bus.
    return {layer_.app_name(), std::string(), layer_.session_bus()};
}

runner::EventHandler* WaylandWindow::event_handler() const {
    return layer_.handler();
}

void WaylandWindow::outputs_changed() {
    outputs_rescaled();
}

void WaylandWindow::output_gone(wl_output* output) {
    std::erase(entered_, output);
    outputs_rescaled();
}

void WaylandWindow::outputs_rescaled() {
    std::vector<std::int32_t> scales;
    for (wl_output* entered : entered_)
        if (const Output* output = layer_.output(entered)) scales.push_back(output->scale);
    if (sizing_.entered_outputs(scales)) rescaled_ = true;
}

void WaylandWindow::settle() {
    if (!std::exchange(rescaled_, false)) return;
    send_limits();
    const runner::PixelSize physical = sizing_.physical();
    runner::EventHandler* handler = layer_.handler();
    if (!handler) {
        physical_ = physical;
        return;
    }
    handler->window_info_changed();
    if (physical != physical_) resized(physical, *handler);
}

void WaylandWindow::preferred_buffer_scale(std::int32_t scale) {
    if (sizing_.preferred_buffer_scale(scale)) rescaled_ = true;
}

void WaylandWindow::on_enter(void* data, wl_surface*, wl_output* output) {
    WaylandWindow& w = window_of(data);
    if (!w.layer_.output(output)) return;
    if (std::find(w.entered_.begin(), w.entered_.end(), output) == w.entered_.end())
        w.entered_.push_back(output);
    w.outputs_rescaled();
}

void WaylandWindow::on_leave(void* data, wl_surface*, wl_output* output) {
    WaylandWindow& w = window_of(data);
    std::erase(w.entered_, output);
    w.outputs_rescaled();
}

void WaylandWindow::on_preferred_scale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    WaylandWindow& w = window_of(data);
    if (w.sizing_.preferred_fractional(scale)) w.rescaled_ = true;
}

void WaylandWindow::on_toplevel_configure(void* data, xdg_toplevel*, std::int32_t width,
                                          std::int32_t height, wl_array* states) {
    WaylandWindow& w = window_of(data);
    w.pending_width_ = width;
    w.pending_height_ = height;
    w.pending_maximized_ = w.pending_fullscreen_ = w.pending_activated_ = false;
    const std::size_t count = states ? states->size / sizeof(std::uint32_t) : 0;
    const auto* state = states ? static_cast<const std::uint32_t*>(states->data) : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        switch (state[i]) {
            case XDG_TOPLEVEL_STATE_MAXIMIZED:
                w.pending_maximized_ = true;
                break;
            case XDG_TOPLEVEL_STATE_FULLSCREEN:
                w.pending_fullscreen_ = true;
                break;
            case XDG_TOPLEVEL_STATE_ACTIVATED:
                w.pending_activated_ = true;
                break;
            default:
                break;
        }
    }
}

void WaylandWindow::on_surface_configure(void* data, xdg_surface* surface, std::uint32_t serial) {
    WaylandWindow& w = window_of(data);
    xdg_surface_ack_configure(surface, serial);
    w.apply_configure(serial);
}

void WaylandWindow::apply_configure(std::uint32_t) {
    configured_ = true;
    maximized_ = pending_maximized_;
    fullscreen_ = pending_fullscreen_;
    // A maximised or full-screen size is the compositor's to give; any other the limits hold.
    const bool held = !maximized_ && !fullscreen_;
    sizing_.configured(pending_width_, pending_height_, held ? &limits_ : nullptr);
    runner::EventHandler* handler = layer_.handler();
    if (!gl_ || !handler) return;  // still being set up: the size is taken before the surface
    if (pending_activated_ != focused_) {
        focused_ = pending_activated_;
        facts_changed();
    }
    // A new scale said before the configure is drawn with it.
    if (std::exchange(rescaled_, false)) send_limits();
    const runner::PixelSize physical = sizing_.physical();
    if (physical != physical_) {
        resized(physical, *handler);  // draws the new size at once, acknowledging it
    } else {
        // A configure must be answered with a commit even when nothing changed.
        layer_.request_urgent_paint();
    }
}

void WaylandWindow::on_close(void* data, xdg_toplevel*) {
    window_of(data).close_requested();
}

void WaylandWindow::close_requested() {
    if (runner::EventHandler* handler = layer_.handler()) handler->close_requested();
    // The frame that carries the close is drawn even while no frame callbacks come.
    layer_.request_urgent_paint();
}

std::pair<std::int32_t, std::int32_t> WaylandWindow::configured(const DecorFrame::Configure& c) {
    pending_width_ = c.width;
    pending_height_ = c.height;
    pending_maximized_ = c.maximized;
    pending_fullscreen_ = c.fullscreen;
    pending_activated_ = c.activated;
    apply_configure(0);
    const runner::PixelSize logical = sizing_.logical();
    return {static_cast<std::int32_t>(logical.width), static_cast<std::int32_t>(logical.height)};
}

void WaylandWindow::commit_requested() {
    layer_.request_urgent_paint();
}

void WaylandWindow::on_frame_done(void* data, wl_callback* callback, std::uint32_t) {
    WaylandWindow& w = window_of(data);
    if (w.frame_ == callback)
        w.frame_.reset();
    else
        Proxy<wl_callback>{callback}.reset();
}

}  // namespace wayland
