/*
 * Follows one handle through a move construction and a move assignment, recording each destruction
 * to show that every handle is destroyed once and in the expected order.
 */
#include "freedesktop/egl_objects.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace freedesktop {
namespace {

// At namespace scope because the destroy function is a template argument and can capture nothing.
std::vector<void*> destroyed;

EGLBoolean record_destroy(EGLDisplay, void* handle) {
    destroyed.push_back(handle);
    return EGL_TRUE;
}

using Object = EglObject<void*, &record_destroy>;

TEST(EglObject, DestroysItsObjectOnceWhereverOwnershipMoves) {
    destroyed.clear();
    int a = 0, b = 0;
    {
        Object first(EGL_NO_DISPLAY, &a);
        Object moved(std::move(first));
        EXPECT_FALSE(first);
        Object other(EGL_NO_DISPLAY, &b);
        other = std::move(moved);  // b goes now, a with `other`
        EXPECT_EQ(destroyed, std::vector<void*>{&b});
        Object empty;
        empty.reset();
    }
    EXPECT_EQ(destroyed, (std::vector<void*>{&b, &a}));
}

}  // namespace
}  // namespace freedesktop
