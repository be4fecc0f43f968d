#pragma once
// The X11 window layer: the display connection, the event loop and everything the window needs
// from the desktop (scale, theme, keyboard, accessibility bus). One per process, main thread only.
//
// The loop sleeps in one poll() on the X connection, the D-Bus connections and the wake-up pipe,
// until the earliest repaint time the runner names.
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

#include "common/result.hpp"
#include "freedesktop/desktop_layer.hpp"
#include "runner/window_layer.hpp"
#include "x11/atoms.hpp"

namespace x11 {

class Keyboard;
class X11Window;

class X11Layer final : public freedesktop::DesktopLayer {
  public:
    // Opens the display named by $DISPLAY; errors are of the event-loop kind.
    static common::Result<std::unique_ptr<X11Layer>, runner::Error> open(std::string app_name);
    ~X11Layer() override;

    // Runs the loop until the handler asks to exit, then lets it tear down.
    void run(runner::EventHandler& handler);

    // runner::WindowLayer
    common::Result<std::unique_ptr<runner::Window>, runner::Error> create_window(
        const runner::WindowAttributes& attributes, runner::EventHandler& handler) override;

    // For the window.
    Display* display() const { return display_; }
    const Atoms& atoms() const { return atoms_; }
    const std::string& app_name() const { return app_name_; }
    // The accessibility bus's address as the desktop publishes it on the root window; empty if
    // none.
    std::string accessibility_bus_hint() const;
    runner::EventHandler* handler() const { return handler_; }
    void request_paint() { paint_requested_ = true; }
    void window_destroyed(const X11Window* window);

  private:
    X11Layer(Display* display, std::string app_name);
    void dispatch(XEvent& event);
    bool dispatch_display_event(XEvent& event);
    void client_message_event(X11Window& window, runner::EventHandler& handler,
                              const XEvent& event) const;
    void property_event(X11Window& window, const XPropertyEvent& event) const;
    void drain_events();
    void wait(std::optional<runner::Clock::time_point> until);
    // The window's accessibility bridge, while there is one.
    freedesktop::AtspiBridge* bridge() const;
    // The scale Xft.dpi gives now; the window keeps it (ScaleResizer).
    double read_scale() const;
    // After a drain in which the resource database changed: the window takes the new scale.
    void rescan_scale();
    // A theme the portal changed during the bus's processing, handed to the window once.
    void publish_theme();

    Display* display_;
    std::string app_name_;
    Atoms atoms_;
    std::unique_ptr<Keyboard> keyboard_;
    runner::EventHandler* handler_ = nullptr;
    X11Window* window_ = nullptr;  // owned by the runner
    bool paint_requested_ = false;
    int randr_event_base_ = -1;  // -1: no notices of changed CRTCs
    bool resources_changed_ = false;
    bool theme_changed_ = false;  // since the window last had the portal's theme
};

}  // namespace x11
