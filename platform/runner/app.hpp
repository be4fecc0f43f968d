#pragma once
// The application interface: what the runner asks of the program, every frame and at the end.
// Seven operations, numbered as the runner documents them (not the order of the calls: each comment
// says when its operation is asked); all but the per-frame callback have defaults.
#include "toolkit/color.hpp"
#include "toolkit/context.hpp"
#include "toolkit/style.hpp"

namespace runner {

struct GlContext;  // the OpenGL context and its function loader (see gl_context.hpp)
class AppFrame;    // the runner's per-frame handle
struct Storage;    // there is never any storage; hooks receive null

class App {
  public:
    virtual ~App() = default;

    // 1. Describes the user interface, once per frame.
    virtual void update(toolkit::Context& ctx, AppFrame& frame) = 0;
    // 2. Never called: there is no storage.
    virtual void save(Storage* /*storage*/) {}
    // 3. Called once when the event loop ends, with the OpenGL context still current.
    virtual void on_exit(const GlContext* /*gl*/) {}
    // 4. Asked after every frame, in seconds.
    virtual double auto_save_interval() const { return 30.0; }
    // 5. Asked after every frame's callback, with the style that frame was built with;
    // premultiplied sRGB as floats.
    virtual toolkit::Rgba clear_color(const toolkit::Style& /*style*/) const {
        return toolkit::default_clear_color();
    }
    // 6. Whether the toolkit's memory would be stored (it never is).
    virtual bool persist_toolkit_memory() const { return true; }
    // 7. Called every frame just before the callback; may edit the input.
    virtual void raw_input_hook(toolkit::Context& /*ctx*/, toolkit::RawInput& /*input*/) {}
};

}  // namespace runner
