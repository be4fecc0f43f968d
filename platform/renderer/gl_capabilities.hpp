#pragma once
// What the current context can do beyond OpenGL 2.0 / ES 2.0, read once at creation.
#include <string_view>

#include "renderer/gl_functions.hpp"
#include "renderer/gl_version.hpp"

namespace renderer {

struct Capabilities {
    // Vertex array objects: a core profile draws nothing without one bound.
    bool vertex_arrays = false;
    // GL_FRAMEBUFFER_SRGB may be enabled and disabled; where it may, the painter disables it so
    // the values it computes are the values stored.
    bool srgb_control = false;
    // 32-bit indices: always on desktop, ES 3.0 or OES_element_index_uint on ES.
    bool uint_indices = true;
};

// Asks the context for its extensions: glGetStringi from GL 3.0 / ES 3.0 on (core profiles refuse
// the old single string), the one GL_EXTENSIONS string before that.
Capabilities detect_capabilities(const gl::Functions& gl, const GlVersion& version);

}  // namespace renderer
