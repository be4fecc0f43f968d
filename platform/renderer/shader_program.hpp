#pragma once
// Compiling and linking the painter's program; failures carry the driver's own log.
#include <string>

#include "common/result.hpp"
#include "renderer/gl_functions.hpp"
#include "renderer/shader_source.hpp"

namespace renderer {

// Attribute slots, bound before linking. Position takes slot 0, which old compatibility contexts
// treat specially (it aliases the fixed-function vertex).
inline constexpr gl::GLuint position_slot = 0;
inline constexpr gl::GLuint color_slot = 1;

// Returns the linked program; deletes whatever it made on failure. `bind_fragment_output` pins the
// declared output of desktop dialects from 1.40 on to the first draw buffer (glBindFragDataLocation
// must then be loaded).
common::Result<gl::GLuint, std::string> build_program(const gl::Functions& gl,
                                                      const ShaderSources& sources,
                                                      bool bind_fragment_output);

}  // namespace renderer
