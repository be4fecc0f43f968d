#pragma once
// Extension strings (EGL, GLX) are space-separated lists; a name counts only as a whole word,
// so that "GLX_EXT_swap_control" is not found inside "GLX_EXT_swap_control_tear".
#include <string_view>

namespace x11 {

constexpr bool has_extension(const char* list, std::string_view name) {
    if (!list || name.empty()) return false;
    for (std::string_view rest(list); !rest.empty();) {
        const std::size_t space = rest.find(' ');
        if (rest.substr(0, space) == name) return true;
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    return false;
}

// Mesa's software rasterisers, by the names their GL_RENDERER strings start with.
constexpr bool is_software_renderer(std::string_view renderer) {
    return renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe") ||
           renderer.starts_with("Software Rasterizer");
}

}  // namespace x11
