// The process held on one processor while a window sets up its OpenGL, and given all of them back.
#include "win32/win32_rasteriser_threads.hpp"
#include "runner/testing/quiet_event_handler.hpp"

#include <gtest/gtest.h>

#include "win32/os_functions.hpp"
#include "win32/win32_layer.hpp"

namespace win32 {
namespace {

TEST(RasteriserThreads, HoldsOnTheLowestProcessor) {
    struct Case {
        DWORD_PTR processors, one;
    };
    const DWORD_PTR top = DWORD_PTR{1} << (8 * sizeof(DWORD_PTR) - 1);
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{0b1100, 0b100}, Case{~DWORD_PTR{0}, 1},
                         Case{top, top}, Case{top | 0b10, 0b10}})
        EXPECT_EQ(one_processor_of(c.processors), c.one) << c.processors;
}

DWORD_PTR process_processors() {
    DWORD_PTR processors = 0, system = 0;
    EXPECT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processors, &system));
    return processors;
}

// Under Wine with more than one processor the process runs on one while the window is made, and
// on all of them again once it is; on Windows nothing changes at any time.
TEST(RasteriserThreads, AWindowMadeByTheLayerLeavesTheProcessAllItsProcessors) {
    const DWORD_PTR before = process_processors();
    {
        const RasteriserThreads held;
        const bool holds = running_under_wine() && one_processor_of(before) != before;
        EXPECT_EQ(held.holding(), holds);
        EXPECT_EQ(process_processors(), holds ? one_processor_of(before) : before);
    }
    EXPECT_EQ(process_processors(), before);

    auto layer = Win32Layer::instance();
    ASSERT_TRUE(layer) << layer.error().details;
    runner::testing::QuietEventHandler quiet;
    runner::WindowAttributes attributes;
    attributes.title = "Velomire";
    auto window = (*layer)->create_window(attributes, quiet);
    ASSERT_TRUE(window) << window.error().details;
    EXPECT_EQ(process_processors(), before);
}

}  // namespace
}  // namespace win32
