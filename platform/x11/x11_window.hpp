#pragma once
// The program's one X11 window: the native window, its OpenGL context and drawing surface, its
// icon, and the state that the runner reads at every frame. Its events come through the layer.
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "freedesktop/desktop_window.hpp"
#include "runner/limits.hpp"
#include "runner/scale_rounding.hpp"
#include "runner/window_layer.hpp"
#include "x11/atoms.hpp"
#include "x11/crtc_rates.hpp"
#include "x11/scale_resizer.hpp"
#include "x11/x11_drop_target.hpp"
#include "x11/x11_gl_surface.hpp"
#include "x11/x_resources.hpp"

namespace x11 {

class X11Layer;

class X11Window final : public freedesktop::DesktopWindow {
  public:
    // The window, hidden, with its context current on its surface: EGL first, then GLX.
    static common::Result<std::unique_ptr<X11Window>, runner::Error> create(
        X11Layer& layer, const runner::WindowAttributes& attributes, double scale_factor);
    ~X11Window() override;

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
    bool thread_has_active_window() const override;
    runner::IconSizes icon_sizes() const override;
    bool set_icon(runner::IconKind kind, const runner::IconImage& image) override;

    ::Window id() const { return window_.get(); }
    runner::PixelSize size() const { return size_; }
    bool keeps_pixels_on_scale_change() const {
        return runner::keeps_pixels_on_scale_change(maximized_, fullscreen_);
    }

    // From the layer's event dispatch, real events only. Each returns whether something changed:
    // for mapping, whether the window was minimised or restored by it.
    bool configured(runner::PixelSize size);
    bool mapped();
    bool unmapped();
    bool focus(bool focused);
    // The window manager's word on the window (_NET_WM_STATE or WM_STATE) changed: read once, by
    // read_states(), however many notices came.
    void states_changed() { states_stale_ = true; }
    // Reads the states if they changed; returns whether the window was minimised or restored.
    bool read_states();
    // The window may have moved to another CRTC, or the CRTCs changed: the refresh rate is asked
    // of the server again when next read.
    void moved() { rate_stale_ = true; }
    void crtcs_changed() {
        crtcs_.reset();
        rate_stale_ = true;
    }
    // The scale is `scale` now (unchanged: nothing happens): ask for the size that keeps the
    // window's size in device-independent units (unless maximised or full screen). Frames take
    // the new scale with that size. Returns whether the scale changed.
    bool rescale(double scale);
    // The window lost its pixels within `rect` (an Expose): the next present shows them again.
    void exposed(const toolkit::PixelRect& rect);
    // The window's title as the window system has it now (UTF-8).
    std::string current_title() const;
    // The client area's top-left corner on the screen, asked of the server now.
    std::pair<int, int> client_origin() const;
    // The system theme as the layer read it from the settings portal: what info() reports, and
    // the title-bar variant the window manager is told to draw (written only when it differs from
    // what was written; the layer calls this at most once per drain, so a peer flipping the theme
    // fast cannot flood the window manager).
    void set_system_theme(std::optional<toolkit::Theme> theme);
    DropTarget& drop_target() { return *drop_target_; }

  private:
    X11Window(X11Layer& layer, std::unique_ptr<GlSurface> gl, double scale_factor);
    // What the window keeps of its attributes once its native window exists.
    void take_attributes(const runner::WindowAttributes& attributes, runner::PixelSize size);
    void write_icons();
    void read_net_wm_state();
    void read_wm_state();
    // Minimised: unmapped, iconic or hidden. Whether that changed.
    bool update_minimized();

    // freedesktop::DesktopWindow
    std::string window_title() const override { return current_title(); }
    AccessBus access_bus() const override;
    std::optional<freedesktop::ScreenPoint> client_origin_on_screen() const override;
    runner::EventHandler* event_handler() const override;

    X11Layer& layer_;
    Display* display_;
    XWindowResource window_;
    XColormapResource colormap_;
    std::unique_ptr<GlSurface> gl_;
    std::unique_ptr<DropTarget> drop_target_;
    runner::PixelSize size_;
    ScaleResizer resizer_;  // the window's scale
    std::optional<toolkit::Theme> system_theme_;
    // What _GTK_THEME_VARIANT holds: nothing written yet, or the variant (nullopt: deleted).
    std::optional<std::optional<toolkit::Theme>> written_variant_;
    bool shown_ = false;
    bool activate_ = true;
    // What the server lost since the last present; the first present shows everything.
    toolkit::PixelRect lost_ = toolkit::PixelRect::everything();
    // Minimised, by any of the ways window managers show it: unmapped after we mapped it
    // (openbox), or kept mapped with WM_STATE Iconic or _NET_WM_STATE_HIDDEN (compositing
    // managers such as mutter, for thumbnails).
    bool minimized_ = false;
    bool unmapped_ = false;
    bool iconic_ = false;
    bool hidden_ = false;
    bool states_stale_ = false;
    bool maximized_ = false;
    bool fullscreen_ = false;
    bool focused_ = false;
    // The refresh rate, read after every present: kept, and asked of the server only after a
    // move or a change of the CRTCs.
    mutable std::optional<std::vector<CrtcRate>> crtcs_;
    mutable double refresh_rate_ = runner::limits::default_refresh_rate;
    mutable bool rate_stale_ = true;
    // _NET_WM_ICON entries (w, h, ARGB...), as C longs since Xlib wants format-32 data so.
    std::vector<long> icon_big_, icon_small_;
};

}  // namespace x11
