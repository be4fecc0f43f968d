#include "x11/x11_window.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "freedesktop/library_messages.hpp"
#include "freedesktop/rasteriser_threads.hpp"
#include "runner/error_catalogue.hpp"
#include "runner/limits.hpp"
#include "x11/window_hints.hpp"
#include "x11/window_property.hpp"
#include "x11/x11_layer.hpp"
#include "x11/x11_window_gl.hpp"

namespace x11 {

namespace {

void* load_gl(const char* name, void* user) {
    return static_cast<const GlSurface*>(user)->proc_address(name);
}

// The monitor is asked for only when it matters, so an ordinary window costs no round trip.
Placement placement_on_monitor(Display* display, const runner::WindowAttributes& attributes) {
    return placement_for(attributes, attributes.fit_to_monitor || attributes.centered
                                         ? monitor_for(display, attributes.position)
                                         : runner::DesktopArea{});
}

}  // namespace

X11Window::X11Window(X11Layer& layer, std::unique_ptr<GlSurface> gl, double scale_factor)
    : layer_(layer), display_(layer.display()), gl_(std::move(gl)), resizer_({}, scale_factor) {}

common::Result<std::unique_ptr<X11Window>, runner::Error> X11Window::create(
    X11Layer& layer, const runner::WindowAttributes& attributes, double scale_factor) {
    Display* display = layer.display();
    const freedesktop::RasteriserThreads threads;  // while either interface sets up its driver
    const Placement placement = placement_on_monitor(display, attributes);
    // The drivers' loaders speak on standard error while they look; the program does not.
    const freedesktop::LibraryMessagesMuted muted(freedesktop::driver_messages_asked_for());
    auto made = make_gl_window(display, layer.atoms(), attributes, placement);
    if (!made) return common::Unexpected{std::move(made.error())};
    auto window =
        std::unique_ptr<X11Window>(new X11Window(layer, std::move(made->gl), scale_factor));
    window->window_ = std::move(made->window);
    window->colormap_ = std::move(made->colormap);
    window->take_attributes(attributes, placement.size);
    return window;
}

void X11Window::take_attributes(const runner::WindowAttributes& attributes,
                                runner::PixelSize size) {
    size_ = size;
    resizer_.configured(size, runner::Clock::now());
    activate_ = attributes.activate;
    // Files dragged from file managers and other programs are taken as copies.
    drop_target_ = std::make_unique<DropTarget>(display_, window_.get(), attributes.drag_and_drop);
}

X11Window::~X11Window() {
    layer_.window_destroyed(this);
    close_access_bridge();
    gl_.reset();  // surface and context before the window
    window_.reset();
    colormap_.reset();
    XFlush(display_);
}

runner::WindowInfo X11Window::info() const {
    runner::WindowInfo info;
    info.client_size = minimized_ ? runner::PixelSize{0, 0} : size_;
    info.scale_factor = static_cast<float>(resizer_.scale(runner::Clock::now()));
    info.minimized = minimized_;
    info.focused = focused_;
    info.system_theme = system_theme_;
    return info;
}

runner::NativeHandles X11Window::native_handles() const {
    return {reinterpret_cast<void*>(window_.get()), display_};
}

runner::GlContext X11Window::gl_context() const {
    return {&load_gl, gl_.get()};
}

void X11Window::show_and_activate() {
    // Mapping a new window activates it under every window manager that follows the usual
    // focus rules; there is no separate request to make. One that should not be activated says
    // so in _NET_WM_USER_TIME, and is mapped without raising it either. Maximised, full-screen
    // and stacking states were written before mapping, where the window manager reads them.
    if (activate_)
        XMapRaised(display_, window_.get());
    else
        XMapWindow(display_, window_.get());
    XFlush(display_);
    shown_ = true;
}

common::Result<void, std::string> X11Window::make_current() {
    return gl_->make_current();
}

int X11Window::buffer_age() {
    return gl_->buffer_age();
}

common::Result<void, runner::Error> X11Window::present_changed(const toolkit::PixelRect& changed) {
    const toolkit::PixelRect region = changed.union_with(std::exchange(lost_, {}));
    auto swapped = gl_->swap_buffers(region, size_);
    if (!swapped) return common::Unexpected{runner::errors::present_failed(swapped.error())};
    // Nothing reached the server: the next frame follows at once, and presents what is kept.
    if (*swapped == GlSurface::Swap::later) layer_.request_paint();
    return {};
}

void X11Window::exposed(const toolkit::PixelRect& rect) {
    lost_ = lost_.union_with(rect);
    gl_->window_exposed(rect);
}

void X11Window::request_paint() {
    layer_.request_paint();
}

double X11Window::refresh_rate() const {
    if (rate_stale_) {
        if (!crtcs_) crtcs_ = read_crtc_rates(display_, DefaultRootWindow(display_));
        const auto [x, y] = client_origin();
        const auto centre = [](int origin, unsigned side) {
            return static_cast<int>(static_cast<long>(origin) + static_cast<long>(side / 2));
        };
        refresh_rate_ = runner::limits::refresh_rate(
            rate_at(*crtcs_, centre(x, size_.width), centre(y, size_.height)));
        rate_stale_ = false;
    }
    return refresh_rate_;
}

bool X11Window::thread_has_active_window() const {
    return shown_;
}

// X has no system icon metrics; docks and task switchers pick the nearest of the sizes offered,
// and 64 and 32 pixels serve both without shipping the 512-pixel image.
runner::IconSizes X11Window::icon_sizes() const {
    return {64, 32};
}

bool X11Window::set_icon(runner::IconKind kind, const runner::IconImage& image) {
    if (!runner::has_pixels(image)) return false;
    std::vector<long>& entry = kind == runner::IconKind::big ? icon_big_ : icon_small_;
    entry.clear();
    entry.reserve(2 +
                  static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    entry.push_back(static_cast<long>(image.width));
    entry.push_back(static_cast<long>(image.height));
    // _NET_WM_ICON pixels are ARGB in the low 32 bits of each element, straight alpha.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned long argb = (static_cast<unsigned long>(image.rgba[i + 3]) << 24) |
                                   (static_cast<unsigned long>(image.rgba[i]) << 16) |
                                   (static_cast<unsigned long>(image.rgba[i + 1]) << 8) |
                                   static_cast<unsigned long>(image.rgba[i + 2]);
        entry.push_back(static_cast<long>(argb));
    }
    write_icons();
    return true;
}

void X11Window::write_icons() {
    std::vector<long> all(icon_big_);
    all.insert(all.end(), icon_small_.begin(), icon_small_.end());
    XChangeProperty(display_, window_.get(), layer_.atoms().net_wm_icon, XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(all.data()),
                    static_cast<int>(all.size()));
    XFlush(display_);
}

freedesktop::DesktopWindow::AccessBus X11Window::access_bus() const {
    return {layer_.app_name(), layer_.accessibility_bus_hint(), layer_.session_bus()};
}

bool X11Window::configured(runner::PixelSize size) {
    resizer_.configured(size, runner::Clock::now());
    if (size == size_) return false;
    size_ = size;
    gl_->window_resized(size);
    return true;
}

bool X11Window::mapped() {
    gl_->window_mapped(true);
    unmapped_ = false;
    return update_minimized();
}

bool X11Window::unmapped() {
    gl_->window_mapped(false);
    // Only a window we have shown can be minimised; the window manager unmaps it to iconify it.
    if (shown_) unmapped_ = true;
    return update_minimized();
}

bool X11Window::update_minimized() {
    const bool minimized = unmapped_ || iconic_ || hidden_;
    if (minimized == minimized_) return false;
    minimized_ = minimized;
    facts_changed();
    return true;
}

bool X11Window::focus(bool focused) {
    if (focused == focused_) return false;
    focused_ = focused;
    facts_changed();
    return true;
}

bool X11Window::read_states() {
    if (!states_stale_) return false;
    states_stale_ = false;
    read_net_wm_state();
    read_wm_state();
    return update_minimized();
}

void X11Window::read_net_wm_state() {
    const Atoms& atoms = layer_.atoms();
    maximized_ = fullscreen_ = hidden_ = false;
    const std::optional<WindowProperty> states =
        read_property(display_, window_.get(), atoms.net_wm_state, XA_ATOM,
                      runner::limits::max_list_entries * sizeof(std::uint32_t));
    if (!states || states->format != 32) return;
    bool vert = false, horz = false;
    for (const unsigned long state : states->items) {
        if (state == atoms.net_wm_state_maximized_vert) vert = true;
        if (state == atoms.net_wm_state_maximized_horz) horz = true;
        if (state == atoms.net_wm_state_fullscreen) fullscreen_ = true;
        if (state == atoms.net_wm_state_hidden) hidden_ = true;
    }
    maximized_ = vert && horz;
}

// ICCCM's WM_STATE: the state first, then the icon window.
void X11Window::read_wm_state() {
    constexpr unsigned long iconic_state = 3;  // IconicState
    const Atom wm_state = layer_.atoms().wm_state;
    const std::optional<WindowProperty> state =
        read_property(display_, window_.get(), wm_state, wm_state, 2 * sizeof(std::uint32_t));
    iconic_ =
        state && state->format == 32 && !state->items.empty() && state->items[0] == iconic_state;
}

std::string X11Window::current_title() const {
    const std::optional<WindowProperty> name =
        read_property(display_, window_.get(), layer_.atoms().net_wm_name,
                      layer_.atoms().utf8_string, runner::limits::max_title_bytes);
    if (name && name->format == 8) return name->bytes;
    std::string title;
    char* fetched = nullptr;
    const Status status = XFetchName(display_, window_.get(), &fetched);
    const XMemory<char> legacy(fetched);
    if (status && legacy) title = legacy.get();
    return title;
}

std::pair<int, int> X11Window::client_origin() const {
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display_, window_.get(), DefaultRootWindow(display_), 0, 0, &x, &y,
                          &child);
    return {x, y};
}

std::optional<freedesktop::ScreenPoint> X11Window::client_origin_on_screen() const {
    const auto [x, y] = client_origin();
    return freedesktop::ScreenPoint{x, y};
}

runner::EventHandler* X11Window::event_handler() const {
    return layer_.handler();
}

bool X11Window::rescale(double scale) {
    const runner::Clock::time_point now = runner::Clock::now();
    if (!resizer_.changes(scale)) return false;
    const std::optional<runner::PixelSize> size =
        resizer_.scale_changed(size_, scale, keeps_pixels_on_scale_change(), now);
    // The resize that follows reaches the runner as an ordinary one, with the new scale.
    if (size) XResizeWindow(display_, window_.get(), size->width, size->height);
    return true;
}

void X11Window::set_system_theme(std::optional<toolkit::Theme> theme) {
    system_theme_ = theme;
    if (written_variant_ && *written_variant_ == theme) return;
    written_variant_ = theme;
    if (!theme) {
        XDeleteProperty(display_, window_.get(), layer_.atoms().gtk_theme_variant);
        return;
    }
    const char* variant = *theme == toolkit::Theme::dark ? "dark" : "light";
    XChangeProperty(display_, window_.get(), layer_.atoms().gtk_theme_variant,
                    layer_.atoms().utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(variant),
                    static_cast<int>(std::char_traits<char>::length(variant)));
}

}  // namespace x11
