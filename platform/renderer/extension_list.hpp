#pragma once
// Extension lists (GL's GL_EXTENSIONS, EGL, GLX, WGL) are space-separated names; a name counts only
// as a whole word, so that "GLX_EXT_swap_control" is not found inside "GLX_EXT_swap_control_tear".
// The one matcher for every OpenGL layer.
#include <string_view>

namespace renderer {

constexpr bool has_extension(std::string_view list, std::string_view name) {
    if (name.empty()) return false;
    for (std::string_view rest = list; !rest.empty();) {
        const std::size_t space = rest.find(' ');
        if (rest.substr(0, space) == name) return true;
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    return false;
}

// A list as the C interfaces hand it out: null when the query failed, which lists nothing.
constexpr bool has_extension(const char* list, std::string_view name) {
    return list != nullptr && has_extension(std::string_view(list), name);
}

}  // namespace renderer
