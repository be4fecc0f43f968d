#pragma once
// The toolkit context: one per window, used on one thread (the event loop's).
//
// Frame cycle, in this order:
//   begin_frame(input)   applies a pending zoom, fixes pixels-per-point and the content rectangle,
//                        picks the style of the theme in force, starts the accessibility tree;
//   ... the view builds its widgets (CentralPanel::show and friends) ...
//   end_frame()          keyboard zoom, accessibility tree, damage; returns the frame's FullOutput,
//                        which holds all that painting needs (toolkit::tessellate makes its
//                        triangles).
// Everything the output points at stays valid until the next begin_frame. Once its buffers have
// grown, a frame allocates nothing.
#include <cstdint>
#include <memory>
#include <optional>

#include "toolkit/access.hpp"
#include "toolkit/input.hpp"
#include "toolkit/output.hpp"
#include "toolkit/response.hpp"
#include "toolkit/style.hpp"

namespace toolkit {

class ShapeList;

// Called for every repaint request, during a frame or between frames. Plain function pointer plus
// user data: registering costs no allocation.
using RepaintCallback = void (*)(void* user, const RepaintRequest& request);

class Context {
  public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void begin_frame(const RawInput& input);
    FullOutput end_frame();

    // Runs one whole frame: begin_frame, `build(*this)`, end_frame.
    template <class F>
    FullOutput run(const RawInput& input, F&& build) {
        begin_frame(input);
        build(*this);
        return end_frame();
    }

    // --- Reading the frame in progress ---
    double time() const;                  // seconds, from the input
    float pixels_per_point() const;       // zoom factor x scale factor, fixed for the frame
    float zoom_factor() const;            // in force for this frame, never the pending one
    Rect screen_rect() const;             // content rectangle in points
    std::optional<Vec2> pointer() const;  // in points; unset while outside the window
    const Style& style() const;           // of the theme in force
    Theme theme() const;
    std::uint64_t frame_nr() const;              // frames begun so far, minus one during a frame
    bool will_discard() const { return false; }  // this toolkit never throws a frame's output away

    // --- Requests ---
    void request_repaint() { request_repaint_after(0.0); }
    void request_repaint_after(double seconds);
    // Equal values (NaN never equals) do nothing; otherwise the value is pending until the next
    // begin_frame, and a repaint is requested at once.
    void request_zoom_factor(float zoom);
    void set_repaint_callback(RepaintCallback callback, void* user);
    // The clear colour of the frame in progress (`default_clear_color()` unless set); the output
    // carries it, and a change repaints the whole surface.
    void set_clear_color(const Rgba& color);
    void set_theme_preference(ThemePreference preference);
    // Tree building is off until asked for, then on for good.
    void enable_accessibility();
    bool accessibility_enabled() const;
    // Keyboard zoom (Ctrl with "+", "=", "-", "0"): on by default.
    void set_keyboard_zoom(bool on);

    // --- For widgets ---
    ShapeList& shapes();
    // The frame's accessibility node for `id`, created on first use under the root; null while
    // building is off.
    AccessNode* access_node(NodeId id, Role role);
    // The frame's input events, for widgets and the keyboard zoom to read and take out.
    std::vector<Event>& events();
    // Registers `rect` for hit-testing: it can be hovered, never clicked, dragged or focused.
    Response interact_hover(Id id, const Rect& rect);
    // The part of the content rectangle that no panel has taken yet, and taking it.
    Rect available_panel_rect() const;
    void take_panel_rect(const Rect& rect);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace toolkit
