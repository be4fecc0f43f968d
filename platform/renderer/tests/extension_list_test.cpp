/*
 * Checks that has_extension finds a name in a space-separated list only as a whole entry, and
 * copes with null lists and stray spaces.
 */
#include "renderer/extension_list.hpp"

#include <gtest/gtest.h>

namespace {

using renderer::has_extension;

TEST(ExtensionList, MatchesWholeNamesOnly) {
    const char* list = "GLX_ARB_create_context GLX_EXT_swap_control_tear GLX_MESA_swap_control";
    struct Case {
        const char* list;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {list, "GLX_ARB_create_context", true},
        {list, "GLX_MESA_swap_control", true},
        {list, "GLX_EXT_swap_control", false},  // only a prefix of another
        {list, "GLX_ARB_create", false},
        {nullptr, "GLX_MESA_swap_control", false},  // a failed query lists nothing
        {"", "GLX_MESA_swap_control", false},
        {list, "", false},
        {"EGL_KHR_platform_x11 ", "EGL_KHR_platform_x11", true},
        {"  GL_EXT_foo", "GL_EXT_foo", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(has_extension(c.list, c.name), c.found)
            << (c.list ? c.list : "null") << " / " << c.name;
    // Evaluated by the compiler, so the build breaks if has_extension can no longer be used in
    // constant expressions.
    static_assert(has_extension("A B", "B") && !has_extension("AB", "B"));
}

}  // namespace
