#pragma once
// What the application sees of the runner: its per-frame handle and the factory's creation context.
#include "runner/gl_context.hpp"
#include "runner/window_layer.hpp"
#include "toolkit/context.hpp"

namespace runner {

class AppFrame {
  public:
    AppFrame(const GlContext& gl, const NativeHandles& handles) : gl_(gl), handles_(handles) {}

    const GlContext& gl() const { return gl_; }
    const NativeHandles& native_handles() const { return handles_; }

  private:
    const GlContext& gl_;
    const NativeHandles& handles_;
};

// Handed to the application factory, once.
struct CreationContext {
    toolkit::Context& toolkit;
    const GlContext& gl;
    NativeHandles native_handles;
};

}  // namespace runner
