// The frame cycle: zoom requests, pixels-per-point, repaint requests, the accessibility tree.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "toolkit/context.hpp"
#include "toolkit/spinner.hpp"
#include "toolkit/ui.hpp"

namespace toolkit {
namespace {

// A window of w x h physical pixels.
RawInput window(std::uint32_t w, std::uint32_t h, float scale = 1.0f) {
    RawInput in;
    in.screen_size = ScreenSize{w, h};
    in.scale_factor = scale;
    return in;
}

void nothing(Context&) {}

// Pixels per point is the scale factor times the zoom: 1.5 x 1 here, so 1200 x 900 pixels measure
// 800 x 600 points.
TEST(Frame, PendingZoomAppliesAtNextStartAndTheRectangleIsMeasuredAtIt) {
    Context ctx;
    (void)ctx.run(window(1200, 900, 1.5f), nothing);
    EXPECT_EQ(ctx.pixels_per_point(), 1.5f);
    EXPECT_EQ(ctx.screen_rect(), Rect({{0, 0}, {800, 600}}));

    ctx.request_zoom_factor(2.0f);
    EXPECT_EQ(ctx.zoom_factor(), 1.0f);  // pending until the next frame starts
    // The window grows in the same frame: its new pixels, at the new zoom.
    const FullOutput out = ctx.run(window(1800, 1200, 1.5f), nothing);
    // Now 1.5 x 2 = 3, so 1800 x 1200 pixels are 600 x 400 points. The new size at the old zoom
    // would give 1200 x 800, the old size at the new zoom 400 x 300.
    EXPECT_EQ(ctx.zoom_factor(), 2.0f);
    EXPECT_EQ(out.pixels_per_point, 3.0f);
    EXPECT_EQ(ctx.screen_rect(), Rect({{0, 0}, {600, 400}}));
}

TEST(Frame, NoScaleFactorMeansOnePixelPerPointAndNoAreaGivesNoContentRectangle) {
    Context ctx;
    (void)ctx.run(window(600, 400, 2.0f), nothing);
    EXPECT_EQ(ctx.screen_rect(), Rect({{0, 0}, {300, 200}}));
    // A default input has neither window size nor scale factor. The frame must fall back to 1
    // pixel per point, not keep the 2 of the frame before, and must drop the 300 x 200 rectangle.
    RawInput minimised;
    const FullOutput out = ctx.run(minimised, nothing);
    EXPECT_EQ(out.pixels_per_point, 1.0f);
    EXPECT_EQ(ctx.screen_rect(), Rect{});

    // Zoomed while minimised: still nothing, and the size that comes back is measured at it.
    ctx.request_zoom_factor(0.5f);
    (void)ctx.run(minimised, nothing);
    EXPECT_EQ(ctx.screen_rect(), Rect{});
    (void)ctx.run(window(600, 400, 2.0f), nothing);
    // The zoom applied in the frame without area is kept: 2 x 0.5 = 1 pixel per point, so 600
    // pixels are 600 points.
    EXPECT_EQ(ctx.screen_rect(), Rect({{0, 0}, {600, 400}}));
}

struct Requests {
    std::vector<RepaintRequest> seen;
    // Static, so it can be registered as a plain function with a user pointer beside it. That
    // pointer must be a Requests*, or the cast is invalid.
    static void record(void* u, const RepaintRequest& r) {
        static_cast<Requests*>(u)->seen.push_back(r);
    }
};

TEST(Frame, ZoomRequestsRepaintUnlessEqualAndNaNAlwaysDiffers) {
    Context ctx;
    Requests r;
    ctx.set_repaint_callback(Requests::record, &r);
    // The comparison is with the zoom in force: 1.0 equals it and asks for nothing, while 1.5 and
    // 1.2 both differ and ask once each.
    ctx.request_zoom_factor(1.0f);
    EXPECT_TRUE(r.seen.empty());
    ctx.request_zoom_factor(1.5f);
    ctx.request_zoom_factor(1.2f);  // replaces the pending 1.5
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[0].delay, 0.0);
    (void)ctx.run(window(100, 100), nothing);
    EXPECT_EQ(ctx.zoom_factor(), 1.2f);
    // NaN is unequal to every number, so it passes the check for an unchanged zoom. No frame
    // follows, so it stays pending.
    ctx.request_zoom_factor(std::nanf(""));
    EXPECT_EQ(r.seen.size(), 3u);
}

TEST(Frame, RepaintRequestsNameTheFrameTheyWereMadeIn) {
    Context ctx;
    Requests r;
    ctx.set_repaint_callback(Requests::record, &r);
    // Each request is made inside run, so it carries the number of the frame still being built,
    // counted from 0.
    for (int i = 0; i < 3; ++i)
        (void)ctx.run(window(100, 100), [](Context& c) { c.request_repaint(); });
    ASSERT_EQ(r.seen.size(), 3u);
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.seen[i].frame_nr, i);
        EXPECT_EQ(r.seen[i].delay, 0.0);
    }
    (void)ctx.run(window(100, 100), nothing);
    EXPECT_EQ(r.seen.size(), 3u);  // a frame that asks for none
}

void spinner_view(Context& ctx) {
    Ui ui(ctx, 7, Layer::background, ctx.screen_rect(), ctx.screen_rect(),
          Layout::centered_and_justified(Direction::top_down));
    Spinner().size(100).show(ui);
}

TEST(AccessTree, NoneUntilAskedThenEveryFrameAndNeverOff) {
    Context ctx;
    EXPECT_EQ(ctx.run(window(200, 200), spinner_view).platform_output.access_tree, nullptr);
    ctx.enable_accessibility();

    NodeId spinner_id = 0;
    // 200 x 200 points each time.
    for (auto [pixels, scale] : {std::pair{200u, 1.0f}, {300u, 1.5f}, {300u, 1.5f}}) {
        const FullOutput out = ctx.run(window(pixels, pixels, scale), spinner_view);
        ASSERT_NE(out.platform_output.access_tree, nullptr);
        const AccessTree& tree = *out.platform_output.access_tree;
        ASSERT_EQ(tree.nodes.size(), 2u);
        const AccessNode& root = tree.nodes[0];
        EXPECT_EQ(root.id, root_node_id);
        EXPECT_EQ(tree.root, root_node_id);
        EXPECT_EQ(tree.focus, root_node_id);
        EXPECT_EQ(root.role, Role::window);
        EXPECT_FALSE(root.bounds);
        const auto s = static_cast<double>(scale);
        // The root carries the scale so that nodes below it can stay in points: at 1.5 the
        // spinner's 200 x 200 maps to 300 x 300 pixels.
        EXPECT_EQ(root.transform, (Affine{s, 0, 0, s, 0, 0}));

        const AccessNode& spinner = tree.nodes[1];
        EXPECT_EQ(spinner.parent, root_node_id);
        EXPECT_EQ(spinner.role, Role::progress_indicator);
        // This is the whole slot, not the 100-point drawing: the justified layout stretches the
        // slot over the region.
        EXPECT_EQ(spinner.bounds, (AccessRect{0, 0, 200, 200}));
        EXPECT_FALSE(spinner.transform);
        if (spinner_id != 0) {
            EXPECT_EQ(spinner.id, spinner_id);  // stable from frame to frame
        }
        spinner_id = spinner.id;
    }
    EXPECT_TRUE(ctx.accessibility_enabled());
}

TEST(AccessTree, InvisibleSpinnerStillRegisters) {
    Context ctx;
    Requests r;
    ctx.set_repaint_callback(Requests::record, &r);
    ctx.enable_accessibility();
    const FullOutput out = ctx.run(window(200, 100), [](Context& c) {
        // The region lies wholly below its clip rectangle.
        Ui ui(c, 7, Layer::background, Rect{{0, 150}, {200, 300}}, Rect{{0, 0}, {200, 100}},
              Layout::centered_and_justified(Direction::top_down));
        // The region starts at y 150 and the clip ends at 100, so Ui::is_rect_visible is false.
        // The gap is needed because touching edges count as visible.
        Spinner().size(100).show(ui);
    });
    EXPECT_EQ(out.platform_output.access_tree->nodes.size(), 2u);
    EXPECT_TRUE(r.seen.empty());  // and asks for no frame
}

}  // namespace
}  // namespace toolkit
