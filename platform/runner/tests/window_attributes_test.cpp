#include "runner/window_attributes.hpp"

#include <gtest/gtest.h>

#include "runner/app_identity.hpp"

namespace runner {
namespace {

TEST(WindowAttributes, UnsetNamesFallBackToTheApplicationNameAndTheBuildsId) {
    const WindowAttributes a = window_attributes("Velomire", Settings{});
    EXPECT_EQ(a.title, "Velomire");
    EXPECT_EQ(a.app_id, "org.velomire.Velomire");
    EXPECT_EQ(a.app_id, default_app_id);

    Settings set;
    set.window.title = "Other";
    set.window.app_id = "org.example.Other";
    const WindowAttributes b = window_attributes("Velomire", set);
    EXPECT_EQ(b.title, "Other");
    EXPECT_EQ(b.app_id, "org.example.Other");
}

}  // namespace
}  // namespace runner
