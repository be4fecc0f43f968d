#pragma once
// The seat: its keyboard and pointer, which come and go with its capabilities (a virtual keyboard
// made for one key-injection run, a USB keyboard unplugged). Each goes when its capability goes
// and a new one is asked for when it comes back, so no stale object is ever used.
#include <cstdint>
#include <memory>
#include <optional>

#include "runner/window_layer.hpp"
#include "wayland/proxy.hpp"
#include "wayland/wayland_keyboard.hpp"

struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_surface;
struct wl_cursor_theme;

namespace wayland {

class WaylandLayer;

class Seat {
  public:
    Seat(WaylandLayer& layer, wl_seat* seat, std::uint32_t name);
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    std::uint32_t name() const { return name_; }
    wl_seat* seat() const { return seat_; }
    std::optional<runner::Clock::time_point> next_repeat() const;
    // Hands the runner a key repeat that is due.
    void repeat_keys(runner::Clock::time_point now);

    // For the listeners.
    void capabilities(std::uint32_t capabilities);
    void key(std::uint32_t key, std::uint32_t state);
    void focus(bool entered);
    void pointer_entered(std::uint32_t serial, wl_surface* surface);
    // Surface-local logical coordinates, while over the window's surface.
    void pointer_moved(double x, double y);
    void pointer_left();
    Keyboard& keyboard() { return keyboard_; }

  private:
    void drop_keyboard();
    void drop_pointer();

    WaylandLayer& layer_;
    Proxy<wl_seat> seat_;
    std::uint32_t name_;
    Proxy<wl_keyboard> wl_keyboard_;
    Proxy<wl_pointer> pointer_;
    bool over_window_ = false;  // the pointer is over our surface, not a decoration's or another's
    Keyboard keyboard_;
    // The default arrow, from the cursor theme, at the scale it was loaded for.
    // Declared so that the surface goes before the theme whose buffer it shows.
    Proxy<wl_cursor_theme> cursor_theme_;
    Proxy<wl_surface> cursor_surface_;
    int cursor_scale_ = 0;
};

}  // namespace wayland
