/*
 * Pins down how has_extension searches a space-separated list: a name counts only as a complete
 * word, and a null list, an empty list or an empty name finds nothing.
 */
#include "x11/extension_list.hpp"

#include <gtest/gtest.h>

namespace {

using x11::has_extension;

TEST(ExtensionList, MatchesWholeNamesOnly) {
    const char* list = "GLX_ARB_create_context GLX_EXT_swap_control_tear GLX_MESA_swap_control";
    EXPECT_TRUE(has_extension(list, "GLX_ARB_create_context"));
    EXPECT_TRUE(has_extension(list, "GLX_MESA_swap_control"));
    EXPECT_FALSE(has_extension(list, "GLX_EXT_swap_control"));  // only a prefix of another
    EXPECT_FALSE(has_extension(list, "GLX_ARB_create"));
    EXPECT_FALSE(has_extension(nullptr, "GLX_MESA_swap_control"));
    EXPECT_FALSE(has_extension("", "GLX_MESA_swap_control"));
    EXPECT_FALSE(has_extension(list, ""));
    // The space after the last name must not hide it.
    EXPECT_TRUE(has_extension("EGL_KHR_platform_x11 ", "EGL_KHR_platform_x11"));
}

}  // namespace
