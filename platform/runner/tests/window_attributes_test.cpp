/*
 * Checks how a Settings value is resolved into the attributes a window is created from. One test
 * pins the result for untouched settings; the other walks a table in which each row edits the
 * settings through one callback and inspects the result through a second. No window is created,
 * since the returned value is all that is looked at. Every row starts from default settings, so no
 * row depends on another and a new one can go anywhere in the table.
 */
#include "runner/window_attributes.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "runner/app_identity.hpp"

namespace runner {
namespace {

TEST(WindowAttributes, DefaultsAskForNothingBeyondAnOrdinaryWindow) {
    const WindowAttributes a = window_attributes("Velomire", Settings{});
    EXPECT_EQ(a.title, "Velomire");
    EXPECT_EQ(a.app_id, default_app_id);
    // The literal is checked beside the constant, so changing the constant alone makes this fail.
    EXPECT_EQ(a.app_id, "org.velomire.Velomire");
    EXPECT_FALSE(a.app_id_set);
    EXPECT_EQ(a.inner_size, (PixelSize{800, 600}));
    EXPECT_FALSE(a.fit_to_monitor);  // acts only on a size the settings set
    EXPECT_FALSE(a.min_inner_size || a.max_inner_size || a.position);
    EXPECT_FALSE(a.centered || a.fullscreen || a.maximized);
    EXPECT_TRUE(a.resizable && a.decorations && a.activate && a.drag_and_drop && a.taskbar);
    EXPECT_EQ(a.buttons, (WindowButtons{true, true, true}));
    EXPECT_EQ(a.level, WindowLevel::normal);
}

// `set` edits default settings in place and `expect` holds the checks for that row. Both are
// std::function because each lambda has a type of its own and an array needs a single one.
struct Case {
    const char* name;
    std::function<void(Settings&)> set;
    std::function<void(const WindowAttributes&)> expect;
};

TEST(WindowAttributes, EachSettingReachesTheLayerResolved) {
    const Case cases[] = {
        {"names",
         [](Settings& s) {
             s.window.title = "Other";
             s.window.app_id = "org.example.Other";
         },
         [](const WindowAttributes& a) {
             EXPECT_EQ(a.title, "Other");
             EXPECT_EQ(a.app_id, "org.example.Other");
             EXPECT_TRUE(a.app_id_set);
         }},
        {"size within min and max",
         [](Settings& s) {
             s.window.inner_size = PixelSize{100, 5000};
             s.window.min_inner_size = PixelSize{200, 200};
             s.window.max_inner_size = PixelSize{1000, 1000};
         },
         [](const WindowAttributes& a) {
             // One size tests both directions: the width 100 is raised to the minimum 200, the
             // height 5000 is cut to the maximum 1000.
             EXPECT_EQ(a.inner_size, (PixelSize{200, 1000}));
             EXPECT_TRUE(a.fit_to_monitor);
         }},
        {"the default size moves for a minimum",
         [](Settings& s) {
             s.window.min_inner_size = PixelSize{1000, 700};
         },
         [](const WindowAttributes& a) {
             EXPECT_EQ(a.inner_size, (PixelSize{1000, 700}));
             // Fitting follows whether the settings gave an inner size, not whether the size was
             // altered, so a default raised from 800 x 600 still counts as unset.
             EXPECT_FALSE(a.fit_to_monitor);
         }},
        {"a maximum below the minimum gives way",
         [](Settings& s) {
             s.window.min_inner_size = PixelSize{300, 300};
             s.window.max_inner_size = PixelSize{200, 400};
         },
         [](const WindowAttributes& a) {
             // Resolved side by side: the width takes the minimum, max(200, 300) = 300, while the
             // height 400 is already above 300 and stays. The default 800 x 600 is then cut to
             // that corrected maximum.
             EXPECT_EQ(a.max_inner_size, (PixelSize{300, 400}));
             EXPECT_EQ(a.inner_size, (PixelSize{300, 400}));
         }},
        {"sizes held to what window systems hold",
         [](Settings& s) {
             s.window.inner_size = PixelSize{0, 4000000000u};
             s.window.max_inner_size = PixelSize{0, 0};
             s.window.clamp_size_to_monitor = false;
         },
         [](const WindowAttributes& a) {
             EXPECT_EQ(a.max_inner_size, (PixelSize{1, 1}));
             // The maximum of 0 has become 1, and it also cuts the huge height, so both sides end
             // at 1.
             EXPECT_EQ(a.inner_size, (PixelSize{1, 1}));
             // An inner size is set in this row, so only the switch turned off above makes this
             // false.
             EXPECT_FALSE(a.fit_to_monitor);
         }},
        {"position held to 16 bits",
         [](Settings& s) {
             s.window.position = PixelPosition{-100000, 40000};
         },
         [](const WindowAttributes& a) {
             EXPECT_EQ(a.position, (PixelPosition{-32768, 32767}));
         }},
        {"centring takes the place of a position",
         [](Settings& s) {
             s.window.position = PixelPosition{10, 10};
             s.run.centered = true;
         },
         [](const WindowAttributes& a) {
             EXPECT_TRUE(a.centered);
             EXPECT_FALSE(a.position);
         }},
        {"states and switches",
         [](Settings& s) {
             s.window.fullscreen = true;
             s.window.maximized = true;
             s.window.resizable = false;
             s.window.decorations = false;
             s.window.minimize_button = false;
             s.window.window_level = WindowLevel::always_on_bottom;
             s.window.active = false;
             s.window.drag_and_drop = false;
             s.window.taskbar = false;
         },
         [](const WindowAttributes& a) {
             // Full screen and maximised are passed on independently; neither clears the other.
             EXPECT_TRUE(a.fullscreen && a.maximized);
             // Each of these defaults to true, and the joined condition fails if even one of them
             // is left on.
             EXPECT_FALSE(a.resizable || a.decorations || a.activate || a.drag_and_drop ||
                          a.taskbar);
             EXPECT_EQ(a.buttons, (WindowButtons{true, false, true}));
             EXPECT_EQ(a.level, WindowLevel::always_on_bottom);
         }},
    };
    for (const Case& c : cases) {
        // The checks run inside the row's lambda, so the trace adds the row's name to a failure
        // message.
        SCOPED_TRACE(c.name);
        Settings s;
        c.set(s);
        c.expect(window_attributes("Velomire", s));
    }
}

}  // namespace
}  // namespace runner
