#include "renderer/gl_version.hpp"

#include <cstddef>

namespace renderer {
namespace {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads "major.minor" at the first digit of `text`. Minor keeps only its first two digits, and a
// one-digit minor counts as tenths ("1.0" is 1.00, "3.2" is 3.20) as in GLSL's numbering.
struct Number {
    int major = 0;
    int minor = 0;
    int minor_digits = 0;
};

std::optional<Number> first_version_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && !is_digit(text[i]))
        ++i;
    if (i == text.size()) return std::nullopt;
    Number n;
    int major_digits = 0;
    for (; i < text.size() && is_digit(text[i]) && major_digits < 4; ++i, ++major_digits) {
        n.major = n.major * 10 + (text[i] - '0');
    }
    if (i >= text.size() || text[i] != '.') return std::nullopt;
    ++i;
    for (; i < text.size() && is_digit(text[i]) && n.minor_digits < 2; ++i, ++n.minor_digits) {
        n.minor = n.minor * 10 + (text[i] - '0');
    }
    if (n.minor_digits == 0) return std::nullopt;
    return n;
}

}  // namespace

std::optional<GlVersion> parse_gl_version(std::string_view text) {
    constexpr std::string_view es_prefix = "OpenGL ES";
    const bool es = text.substr(0, es_prefix.size()) == es_prefix;
    const auto n = first_version_number(text);
    if (!n) return std::nullopt;
    // GL_VERSION's minor is a plain number ("4.10" would be minor 10), unlike the shading
    // language's.
    return GlVersion{es, n->major, n->minor};
}

int parse_glsl_version(std::string_view text) {
    const auto n = first_version_number(text);
    if (!n) return 0;
    return n->major * 100 + (n->minor_digits == 1 ? n->minor * 10 : n->minor);
}

ShaderDialect choose_dialect(bool es, int glsl_version) {
    if (es) return glsl_version >= 300 ? ShaderDialect::glsl_es300 : ShaderDialect::glsl_es100;
    if (glsl_version >= 330) return ShaderDialect::glsl330_core;
    if (glsl_version >= 140) return ShaderDialect::glsl140;
    if (glsl_version >= 120) return ShaderDialect::glsl120;
    return ShaderDialect::glsl110;
}

}  // namespace renderer
