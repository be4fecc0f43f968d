#pragma once
// The program's one Wayland window: a wl_surface with the xdg_toplevel role, its decoration, scale
// objects and OpenGL surface, and the state the runner reads at every frame. Sizes on Wayland
// are logical; the runner sees physical pixels (logical size times the scale).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "freedesktop/desktop_window.hpp"
#include "runner/window_layer.hpp"
#include "wayland/decor_frame.hpp"
#include "wayland/output_scale.hpp"
#include "wayland/proxy.hpp"
#include "wayland/surface_sizing.hpp"
#include "wayland/toplevel_limits.hpp"
#include "wayland/wayland_egl_surface.hpp"

struct wl_surface;
struct wl_callback;
struct wl_output;
struct wl_array;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace wayland {

class WaylandLayer;

class WaylandWindow final : public freedesktop::DesktopWindow, private DecorFrame::Events {
  public:
    // The window with its role, configured once by the compositor, and its context current on
    // its surface. Nothing is shown: no buffer is attached before the first present.
    static common::Result<std::unique_ptr<WaylandWindow>, runner::Error> create(
        WaylandLayer& layer, const runner::WindowAttributes& attributes);
    ~WaylandWindow() override;

    // runner::Window
    runner::WindowInfo info() const override;
    runner::NativeHandles native_handles() const override;
    runner::GlContext gl_context() const override;
    void show_and_activate() override;
    common::Result<void, std::string> make_current() override;
    int buffer_age() override;
    common::Result<void, runner::Error> present_changed(const toolkit::PixelRect& changed) override;
    void request_paint() override;
    double refresh_rate() const override;
    bool thread_has_active_window() const override { return shown_; }
    runner::IconSizes icon_sizes() const override { return {}; }
    bool set_icon(runner::IconKind kind, const runner::IconImage& image) override;

    // freedesktop::DesktopWindow. Wayland tells a client nothing of where its window is: extents
    // are relative to the window.
    std::string window_title() const override { return title_; }
    std::optional<freedesktop::ScreenPoint> client_origin_on_screen() const override {
        return std::nullopt;
    }
    runner::EventHandler* event_handler() const override;

    wl_surface* surface() const { return surface_; }
    // The integer scale the pointer's cursor is drawn at over the window.
    int cursor_scale() const { return sizing_.scale().buffer_scale; }
    // A surface-local position (the pointer's) in the window's physical pixels.
    std::optional<runner::PixelPosition> pixels_at(double x, double y) const {
        return sizing_.pixels_at(x, y);
    }
    // Whether the compositor has yet to ask for the next frame (its frame callback is pending).
    bool waiting_for_frame() const { return frame_ != nullptr; }
    // The scale or the outputs under the surface changed: takes the new scale, which settle()
    // then applies.
    void outputs_changed();
    void output_gone(wl_output* output);
    // wl_surface.preferred_buffer_scale (wl_surface 6, where libwayland has it).
    void preferred_buffer_scale(std::int32_t scale);
    // After each batch of events: a new scale the batch left takes effect once (the limits
    // follow, and the runner draws the new pixels), however often and in whatever order the
    // compositor said it.
    void settle();

    // The listeners.
    static void on_enter(void* data, wl_surface* surface, wl_output* output);
    static void on_leave(void* data, wl_surface* surface, wl_output* output);
    static void on_preferred_scale(void* data, wp_fractional_scale_v1* object, std::uint32_t scale);
    static void on_surface_configure(void* data, xdg_surface* surface, std::uint32_t serial);
    static void on_toplevel_configure(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                      std::int32_t height, wl_array* states);
    static void on_close(void* data, xdg_toplevel* toplevel);
    static void on_frame_done(void* data, wl_callback* callback, std::uint32_t time);

  private:
    explicit WaylandWindow(WaylandLayer& layer);
    // The xdg_toplevel this layer makes itself, with server-side decorations where offered.
    void make_toplevel(const runner::WindowAttributes& attributes);
    // freedesktop::DesktopWindow
    AccessBus access_bus() const override;
    // DecorFrame::Events
    std::pair<std::int32_t, std::int32_t> configured(const DecorFrame::Configure& c) override;
    void close_requested() override;
    void commit_requested() override;
    // The scales of the outputs the surface is on, to the sizing.
    void outputs_rescaled();
    // The size limits at the current scale, to the toplevel or the frame, when they changed.
    void send_limits();
    // xdg_surface.configure: the toplevel's size and states that came before it now apply.
    void apply_configure(std::uint32_t serial);
    // The window has a new size in pixels: the EGL window takes it, then the runner draws it.
    void resized(runner::PixelSize physical, runner::EventHandler& handler);

    WaylandLayer& layer_;
    Proxy<wl_surface> surface_;
    Proxy<xdg_surface> xdg_surface_;
    Proxy<xdg_toplevel> toplevel_;
    Proxy<zxdg_toplevel_decoration_v1> decoration_;
    Proxy<wp_viewport> viewport_;
    Proxy<wp_fractional_scale_v1> fractional_;
    std::string title_;                    // as set: Wayland cannot be asked for it
    runner::WindowAttributes attributes_;  // the limits follow the scale
    ToplevelLimits limits_;                // as last sent
    std::unique_ptr<DecorFrame> decor_;    // where libdecor makes the toplevel and its frame
    std::unique_ptr<EglSurface> gl_;
    Proxy<wl_callback> frame_;

    std::vector<wl_output*> entered_;
    SurfaceSizing sizing_{{800, 600}, 1, false};
    runner::PixelSize physical_{800, 600};  // the surface's, as the runner reads it
    // The toplevel's latest configure, applied at the xdg_surface.configure that follows it.
    std::int32_t pending_width_ = 0, pending_height_ = 0;
    bool pending_maximized_ = false, pending_fullscreen_ = false, pending_activated_ = false;
    bool configured_ = false;
    bool maximized_ = false, fullscreen_ = false, focused_ = false;
    bool shown_ = false;
    bool rescaled_ = false;  // the sizing took a new scale, not yet applied
};

}  // namespace wayland
