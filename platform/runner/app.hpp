#pragma once
// The application interface: what the runner asks of the program, every frame and at the end.
// Four operations, numbered as the runner documents them (not the order of the calls: each comment
// says when its operation is asked); all but the per-frame callback have defaults. There is no
// storage, so there are no hooks to save or restore anything.
#include "toolkit/color.hpp"
#include "toolkit/context.hpp"
#include "toolkit/style.hpp"

namespace runner {

struct GlContext;  // the OpenGL context and its function loader (see gl_context.hpp)
class AppFrame;    // the runner's per-frame handle

class App {
  public:
    virtual ~App() = default;

    // 1. Describes the user interface, once per frame.
    virtual void update(toolkit::Context& ctx, AppFrame& frame) = 0;
    // 2. Called once when the event loop ends, with the OpenGL context still current.
    virtual void on_exit(const GlContext* /*gl*/) {}
    // 3. Asked after every frame's callback, with the style that frame was built with;
    // premultiplied sRGB as floats.
    virtual toolkit::Rgba clear_color(const toolkit::Style& /*style*/) const {
        return toolkit::default_clear_color();
    }
    // 4. Called every frame just before the callback; may edit the input.
    virtual void raw_input_hook(toolkit::Context& /*ctx*/, toolkit::RawInput& /*input*/) {}
};

}  // namespace runner
