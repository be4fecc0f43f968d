// Once its buffers have grown, a whole frame (view, layout, tessellation) allocates nothing.
// Every allocation in this executable is counted through the replaceable global operator new.
#include <gtest/gtest.h>

#include "common/testing/allocation_counter.hpp"

#include "toolkit/context.hpp"
#include "toolkit/tessellator.hpp"
#include "view/spinner_view.hpp"

namespace {

void ignore_repaint(void*, const toolkit::RepaintRequest&) {}

TEST(FrameAllocation, NoneOnceBuffersHaveGrown) {
    for (bool accessibility : {false, true}) {
        toolkit::Context ctx;
        ctx.set_repaint_callback(ignore_repaint, nullptr);
        if (accessibility) ctx.enable_accessibility();
        toolkit::RawInput input;
        input.screen_size = toolkit::ScreenSize{1200, 900};
        input.scale_factor = 1.5f;
        input.system_theme = toolkit::Theme::dark;
        input.events.reserve(4);
        toolkit::Meshes meshes;

        auto frame = [&](double t) {
            input.time = t;
            const toolkit::FullOutput out = ctx.run(input, view::show);
            toolkit::tessellate(*out.shapes, out.pixels_per_point, meshes);
            return meshes.indices.size();
        };
        for (int i = 0; i < 3; ++i)
            frame(i * 0.016);  // warm-up: buffers grow here

        const long before = common::testing::allocation_count.load();
        std::size_t indices = 0;
        for (int i = 0; i < 500; ++i)
            indices += frame(1.0 + i * 0.016);
        EXPECT_EQ(common::testing::allocation_count.load() - before, 0)
            << "accessibility " << accessibility;
        EXPECT_GT(indices, 0u);
    }
}

}  // namespace
