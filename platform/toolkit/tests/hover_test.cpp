// Hover-only items (a panel, a child region, the spinner's slot) report the pointer over them,
// which arrives in physical pixels and is measured in points.
#include <gtest/gtest.h>

#include <optional>

#include "toolkit/central_panel.hpp"
#include "toolkit/context.hpp"
#include "toolkit/spinner.hpp"
#include "toolkit/ui.hpp"

namespace toolkit {
namespace {

struct Hovered {
    bool panel = false, child = false, spinner = false;
    friend bool operator==(const Hovered&, const Hovered&) = default;
};

// A 400 x 300 pixel window at scale 2 (200 x 150 points): a panel, a child region of 100 x 40
// points at its top left (8, 8), and a spinner of 40 points below it (8, 51).
RawInput window(std::optional<Vec2> pointer) {
    RawInput in;
    in.screen_size = ScreenSize{400, 300};
    in.scale_factor = 2.0f;
    in.pointer = pointer;
    return in;
}

FullOutput frame(Context& ctx, std::optional<Vec2> pointer, Hovered& seen) {
    return ctx.run(window(pointer), [&](Context& c) {
        seen.panel = CentralPanel()
                         .show(c,
                               [&](Ui& ui) {
                                   seen.child =
                                       ui.with_layout(Layout::top_down(Align::min), [](Ui& child) {
                                             (void)child.allocate_space({100, 40});
                                         }).hovered;
                                   seen.spinner = Spinner().size(40).show(ui).hovered;
                               })
                         .hovered;
    });
}

TEST(Hover, ItemsUnderThePointerReportItInPoints) {
    struct Case {
        const char* where;
        std::optional<Vec2> pointer;  // pixels
        Hovered hovered;
    };
    Context ctx;
    Hovered seen;
    (void)frame(ctx, std::nullopt, seen);
    const Case cases[] = {
        {"nowhere", std::nullopt, {false, false, false}},
        // Pixels read as points would land below the spinner and outside the window.
        {"spinner", Vec2{56, 142}, {true, false, true}},
        {"child", Vec2{100, 40}, {true, true, false}},
        {"panel", Vec2{300, 240}, {true, false, false}},
    };
    for (const Case& c : cases) {
        (void)frame(ctx, c.pointer, seen);
        EXPECT_EQ(seen, c.hovered) << c.where;
    }
}

TEST(Hover, APointerMoveChangesNoPixel) {
    Context ctx;
    Hovered seen;
    (void)frame(ctx, Vec2{300, 240}, seen);
    const FullOutput out = frame(ctx, Vec2{56, 142}, seen);
    EXPECT_TRUE(seen.spinner);
    EXPECT_FALSE(out.damage.whole_surface);
    EXPECT_TRUE(out.damage.rect.empty());
}

}  // namespace
}  // namespace toolkit
