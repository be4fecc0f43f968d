#pragma once
// The painter's two shaders, written once and given a prelude per dialect.
#include <string>

#include "renderer/gl_version.hpp"

namespace renderer {

struct ShaderSources {
    std::string vertex;
    std::string fragment;
};

// With `dithering`, the fragment shader adds interleaved gradient noise of less than half an 8-bit
// step to red, green and blue, so gradients do not band and exact 8-bit values stay exact.
ShaderSources shader_sources(ShaderDialect dialect, bool dithering);

}  // namespace renderer
