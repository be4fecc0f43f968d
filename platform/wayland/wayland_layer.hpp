#pragma once
// The Wayland window layer: the compositor connection, its globals, the event loop and what the
// window needs from the desktop (outputs, seat). One per process, main thread only.
//
// The loop sleeps in one poll() on the compositor's socket and the wake-up pipe, until the
// earliest repaint time the runner names; a frame is drawn only once the compositor has asked for
// it with the last frame's callback.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "freedesktop/desktop_layer.hpp"
#include "runner/limits.hpp"
#include "runner/window_layer.hpp"
#include "wayland/proxy.hpp"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_output;
struct wl_shm;
struct wl_data_device_manager;
struct xdg_wm_base;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct zxdg_decoration_manager_v1;

namespace wayland {

class DropTarget;
class Seat;
class WaylandLayer;
class WaylandWindow;

// An output as the compositor describes it.
struct Output {
    WaylandLayer* layer = nullptr;
    Proxy<wl_output> output;
    std::uint32_t name = 0;        // the registry's name, for its removal
    std::int32_t scale = 1;        // wl_output.scale
    std::int32_t refresh_mhz = 0;  // of the current mode; 0 unknown
};

class WaylandLayer final : public freedesktop::DesktopLayer {
  public:
    // Connects to the compositor on WAYLAND_SOCKET's descriptor, else at WAYLAND_DISPLAY
    // (wayland-0 when unset), and binds its globals; errors are of the event-loop kind, naming
    // what was tried. libwayland's own messages never reach standard error (client_log). A
    // compositor that does not answer within `patience` counts as none.
    static common::Result<std::unique_ptr<WaylandLayer>, runner::Error> connect(
        std::string app_name, std::chrono::milliseconds patience = runner::limits::max_setup_wait);
    ~WaylandLayer() override;
    WaylandLayer(const WaylandLayer&) = delete;
    WaylandLayer& operator=(const WaylandLayer&) = delete;

    // Runs the loop until the handler asks to exit or the compositor goes away, then lets the
    // handler tear down. The error when the connection was lost.
    common::Result<void, runner::Error> run(runner::EventHandler& handler);

    // runner::WindowLayer
    common::Result<std::unique_ptr<runner::Window>, runner::Error> create_window(
        const runner::WindowAttributes& attributes, runner::EventHandler& handler) override;

    // For the window and the seat.
    wl_display* display() const { return display_; }
    wl_compositor* compositor() const { return compositor_; }
    xdg_wm_base* wm_base() const { return wm_base_; }
    wp_viewporter* viewporter() const { return viewporter_; }
    wp_fractional_scale_manager_v1* fractional_scale_manager() const { return fractional_; }
    zxdg_decoration_manager_v1* decoration_manager() const { return decoration_; }
    wl_shm* shm() const { return shm_; }
    const Output* output(wl_output* output) const;
    const std::vector<std::unique_ptr<Output>>& outputs() const { return outputs_; }
    runner::EventHandler* handler() const { return handler_; }
    WaylandWindow* window() const { return window_; }
    const std::string& app_name() const { return app_name_; }
    void request_paint() { paint_wanted_ = true; }
    // A close request: drawn even while the compositor does not ask for frames (a hidden window).
    void request_urgent_paint() { paint_wanted_ = urgent_paint_ = true; }
    void window_destroyed(const WaylandWindow* window);
    // The connection failed while running: the error, with the compositor's protocol error
    // where it sent one.
    runner::Error lost_connection() const;
    // Waits for events until `done` holds, at most `patience`; false on a lost connection or
    // when time ran out.
    bool dispatch_until(const std::function<bool()>& done, std::chrono::milliseconds patience);

    // The registry's listener.
    static void on_global(void* data, wl_registry* registry, std::uint32_t name,
                          const char* interface, std::uint32_t version);
    static void on_global_remove(void* data, wl_registry* registry, std::uint32_t name);

  private:
    WaylandLayer(wl_display* display, std::string app_name);
    // Waits, at most until `deadline`, for the compositor to have handled every request sent so
    // far (wl_display_sync); false on a lost connection or when time ran out.
    bool sync(runner::Clock::time_point deadline);
    // One turn of reading: flushes requests, polls the socket and the wake-up pipe for at most
    // `timeout_ms` (-1: until something arrives), reads what came (one socket buffer at most)
    // and dispatches it. False once the connection has failed.
    bool read_and_dispatch(int timeout_ms);
    // The window's accessibility bridge, while there is one.
    freedesktop::AtspiBridge* bridge() const;
    bool may_paint() const;
    // The protocol error the compositor ended the connection with, as libwayland logged it
    // (client_log); empty for any other failure.
    std::string protocol_error() const;
    // The drop target on the seat, once both the seat and the data device manager are bound and
    // while the settings allow drops; a seat that comes back gets its data device anew.
    void make_drop_target();

    // Declared parents first: members go in reverse order, so every object goes before the
    // registry it came from and the display is disconnected last.
    Proxy<wl_display> display_;
    std::string app_name_;
    Proxy<wl_registry> registry_;
    Proxy<wl_compositor> compositor_;
    Proxy<xdg_wm_base> wm_base_;
    Proxy<wp_viewporter> viewporter_;
    Proxy<wp_fractional_scale_manager_v1> fractional_;
    Proxy<zxdg_decoration_manager_v1> decoration_;
    Proxy<wl_shm> shm_;
    std::vector<std::unique_ptr<Output>> outputs_;
    Proxy<wl_data_device_manager> data_device_manager_;
    std::unique_ptr<Seat> seat_;
    std::unique_ptr<DropTarget> drop_;  // on the seat, where the compositor offers drops
    bool drops_allowed_ = true;
    runner::EventHandler* handler_ = nullptr;
    WaylandWindow* window_ = nullptr;  // owned by the runner
    bool paint_wanted_ = false;
    bool urgent_paint_ = false;
};

}  // namespace wayland
