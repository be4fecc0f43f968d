#include "x11/window_hints.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

#include "x11/crtc_rates.hpp"
#include "x11/x_resources.hpp"

namespace x11 {

namespace {

// _MOTIF_WM_HINTS, as window managers read it: five longs (flags, functions, decorations, input
// mode, status).
constexpr long mwm_hints_functions = 1L << 0;
constexpr long mwm_hints_decorations = 1L << 1;
constexpr long mwm_func_resize = 1L << 1;
constexpr long mwm_func_move = 1L << 2;
constexpr long mwm_func_minimize = 1L << 3;
constexpr long mwm_func_maximize = 1L << 4;
constexpr long mwm_func_close = 1L << 5;
constexpr long mwm_decor_all = 1L << 0;

void write_size_hints(Display* display, ::Window window, const runner::WindowAttributes& a,
                      const Placement& p) {
    const XMemory<XSizeHints> hints(XAllocSizeHints());
    if (!hints) return;
    const auto side = [](std::uint32_t v) { return static_cast<int>(v); };
    if (!a.resizable) {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = side(p.size.width);
        hints->min_height = hints->max_height = side(p.size.height);
    } else {
        if (a.min_inner_size) {
            hints->flags |= PMinSize;
            hints->min_width = side(a.min_inner_size->width);
            hints->min_height = side(a.min_inner_size->height);
        }
        if (a.max_inner_size) {
            hints->flags |= PMaxSize;
            hints->max_width = side(a.max_inner_size->width);
            hints->max_height = side(a.max_inner_size->height);
        }
    }
    if (p.position) {
        // Asked for by the user, as far as the window manager is concerned: the program's own
        // position (PPosition) is one that many managers overrule with their placement.
        hints->flags |= USPosition | PPosition | PWinGravity;
        hints->x = p.position->x;
        hints->y = p.position->y;
        // The frame is unknown before mapping, so a centred window centres its client area and
        // the frame goes around it where it is (static gravity); a set position is the frame's
        // top-left corner (north-west gravity).
        hints->win_gravity = p.centred ? StaticGravity : NorthWestGravity;
    }
    XSetWMNormalHints(display, window, hints.get());
}

void write_motif_hints(Display* display, ::Window window, const Atoms& atoms,
                       const runner::WindowAttributes& a) {
    const bool all_buttons = a.buttons == runner::WindowButtons{};
    if (a.decorations && all_buttons) return;
    long hints[5] = {mwm_hints_decorations, 0, a.decorations ? mwm_decor_all : 0, 0, 0};
    if (!all_buttons) {
        hints[0] |= mwm_hints_functions;
        hints[1] = mwm_func_move | (a.resizable ? mwm_func_resize : 0) |
                   (a.buttons.minimize ? mwm_func_minimize : 0) |
                   (a.buttons.maximize && a.resizable ? mwm_func_maximize : 0) |
                   (a.buttons.close ? mwm_func_close : 0);
    }
    XChangeProperty(display, window, atoms.motif_wm_hints, atoms.motif_wm_hints, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

// The states the window starts in; a window manager reads _NET_WM_STATE when the window is mapped.
void write_initial_state(Display* display, ::Window window, const Atoms& atoms,
                         const runner::WindowAttributes& a) {
    std::vector<Atom> states;
    if (a.fullscreen) states.push_back(atoms.net_wm_state_fullscreen);
    if (a.maximized) {
        states.push_back(atoms.net_wm_state_maximized_vert);
        states.push_back(atoms.net_wm_state_maximized_horz);
    }
    if (a.level == runner::WindowLevel::always_on_top) states.push_back(atoms.net_wm_state_above);
    if (a.level == runner::WindowLevel::always_on_bottom)
        states.push_back(atoms.net_wm_state_below);
    if (!a.taskbar) states.push_back(atoms.net_wm_state_skip_taskbar);
    if (states.empty()) return;
    XChangeProperty(display, window, atoms.net_wm_state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
}

}  // namespace

Placement placement_for(const runner::WindowAttributes& a, const runner::DesktopArea& monitor) {
    Placement p;
    // The frame's size is known only once the window manager has framed the window, so the
    // client area alone is fitted; a manager keeps a frame that overhangs on the screen itself.
    p.size = a.fit_to_monitor ? runner::fit_to_area(a.inner_size, {}, monitor) : a.inner_size;
    if (a.centered) {
        p.position = runner::centred_in(monitor, p.size);
        p.centred = true;
    } else {
        p.position = a.position;
    }
    return p;
}

runner::DesktopArea monitor_for(Display* display, std::optional<runner::PixelPosition> near) {
    const int screen = DefaultScreen(display);
    runner::DesktopArea area{{0, 0},
                             {static_cast<std::uint32_t>(DisplayWidth(display, screen)),
                              static_cast<std::uint32_t>(DisplayHeight(display, screen))}};
    const std::vector<CrtcRate> crtcs = read_crtc_rates(display, RootWindow(display, screen));
    const CrtcRate* chosen = crtcs.empty() ? nullptr : &crtcs.front();
    for (const CrtcRate& c : crtcs) {
        if (near && near->x >= c.x && near->y >= c.y && near->x - c.x < static_cast<int>(c.width) &&
            near->y - c.y < static_cast<int>(c.height)) {
            chosen = &c;
            break;
        }
    }
    if (chosen && chosen->width > 0 && chosen->height > 0)
        area = {{chosen->x, chosen->y}, {chosen->width, chosen->height}};
    return area;
}

void write_window_hints(Display* display, ::Window window, const Atoms& atoms,
                        const runner::WindowAttributes& attributes, const Placement& placement) {
    write_size_hints(display, window, attributes, placement);
    write_motif_hints(display, window, atoms, attributes);
    write_initial_state(display, window, atoms, attributes);
    if (!attributes.activate) {
        // A user time of 0 asks the window manager not to focus the window when it is mapped.
        const long never = 0;
        XChangeProperty(display, window, atoms.net_wm_user_time, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&never), 1);
    }
}

}  // namespace x11
