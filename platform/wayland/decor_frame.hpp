#pragma once
// Decorations drawn by the client, through libdecor, where the compositor offers no server-side
// ones (no xdg-decoration, as with GNOME's compositor): title bar, the three buttons, moving and
// resizing by the frame. libdecor then makes the xdg_toplevel itself, and its configures and
// close requests reach the window through `Events`. Optional at build time: without libdecor,
// create() gives null and the window has no decorations there.
#include <cstdint>
#include <memory>
#include <string>

#include "wayland/toplevel_limits.hpp"

struct wl_display;
struct wl_surface;

namespace wayland {

class DecorFrame {
  public:
    struct Configure {
        std::int32_t width = 0, height = 0;  // logical; 0: the client chooses
        bool maximized = false, fullscreen = false, activated = false;
    };
    class Events {
      public:
        virtual ~Events() = default;
        // Returns the logical content size the window takes; the frame commits it.
        virtual std::pair<std::int32_t, std::int32_t> configured(const Configure& configure) = 0;
        virtual void close_requested() = 0;
        // The frame changed: the surface must be committed (by the next frame).
        virtual void commit_requested() = 0;
    };

    // What the frame starts with; the states are asked for before its first commit.
    struct Start {
        std::string title, app_id;
        ToplevelLimits limits;  // of the content, logical
        bool maximized = false, fullscreen = false;
    };

    // The frame around `surface`, mapped; null where libdecor is missing or fails.
    static std::unique_ptr<DecorFrame> create(wl_display* display, wl_surface* surface,
                                              const Start& start, Events& events);
    virtual ~DecorFrame() = default;
    // New content limits (the scale changed), taken at the next commit.
    virtual void set_limits(const ToplevelLimits& limits) = 0;
    // The first failure libdecor reported, in its words; empty while there is none.
    virtual std::string failure() const = 0;
};

}  // namespace wayland
