#include "renderer/shader_source.hpp"

namespace renderer {
namespace {

// Positions arrive in points with y down; the shader scales them to pixels and then to clip space.
constexpr const char* vertex_body = R"(
uniform vec2 u_screen_size_px;
uniform float u_pixels_per_point;
VS_IN vec2 a_pos;
VS_IN vec4 a_color;
VS_OUT vec4 v_color;
void main() {
    vec2 px = a_pos * u_pixels_per_point;
    gl_Position = vec4(2.0 * px.x / u_screen_size_px.x - 1.0,
                       1.0 - 2.0 * px.y / u_screen_size_px.y, 0.0, 1.0);
    v_color = a_color;
}
)";

// Colours stay gamma-encoded and premultiplied throughout: what the style says is what is blended.
// gl_FragCoord is the pixel centre measured from the lower-left corner, so the noise pattern
// depends on the pixel alone and never on time.
constexpr const char* fragment_body = R"(
FS_IN vec4 v_color;
#if DITHER
float interleaved_gradient_noise(vec2 p) {
    return fract(52.9829189 * fract(0.06711056 * p.x + 0.00583715 * p.y));
}
#endif
void main() {
    vec4 color = v_color;
#if DITHER
    color.rgb += (interleaved_gradient_noise(gl_FragCoord.xy) - 0.5) * 0.95 / 255.0;
#endif
    FRAG_COLOR = color;
}
)";

constexpr const char* old_vertex = "#define VS_IN attribute\n#define VS_OUT varying\n";
constexpr const char* new_vertex = "#define VS_IN in\n#define VS_OUT out\n";
constexpr const char* old_fragment = "#define FS_IN varying\n#define FRAG_COLOR gl_FragColor\n";
constexpr const char* new_fragment =
    "#define FS_IN in\nout vec4 frag_color;\n#define FRAG_COLOR frag_color\n";
// The noise needs high precision at large pixel coordinates; ES 2.0 may lack it in fragments, and
// then the noise is coarser but still below half a step.
constexpr const char* es100_fragment_precision =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
    "precision mediump float;\n#endif\n";

}  // namespace

ShaderSources shader_sources(ShaderDialect dialect, bool dithering) {
    std::string version;
    std::string vertex_prelude;
    std::string fragment_prelude;
    switch (dialect) {
        case ShaderDialect::glsl110:
        case ShaderDialect::glsl120:
            version = dialect == ShaderDialect::glsl110 ? "#version 110\n" : "#version 120\n";
            vertex_prelude = old_vertex;
            fragment_prelude = old_fragment;
            break;
        case ShaderDialect::glsl140:
        case ShaderDialect::glsl330_core:
            version = dialect == ShaderDialect::glsl140 ? "#version 140\n" : "#version 330 core\n";
            vertex_prelude = new_vertex;
            fragment_prelude = new_fragment;
            break;
        case ShaderDialect::glsl_es100:
            version = "#version 100\n";
            vertex_prelude = std::string("precision highp float;\n") + old_vertex;
            fragment_prelude = std::string(es100_fragment_precision) + old_fragment;
            break;
        case ShaderDialect::glsl_es300:
            version = "#version 300 es\n";
            vertex_prelude = std::string("precision highp float;\n") + new_vertex;
            fragment_prelude = std::string("precision highp float;\n") + new_fragment;
            break;
    }
    const std::string dither = dithering ? "#define DITHER 1\n" : "#define DITHER 0\n";
    return {version + vertex_prelude + vertex_body,
            version + fragment_prelude + dither + fragment_body};
}

}  // namespace renderer
