// Once buffers have grown, the runner's part of a frame allocates nothing: input, repaint
// scheduling, the frame steps. Every allocation in this executable is counted through the
// replaceable global operator new, so the fakes record nothing while frames are counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "common/testing/allocation_counter.hpp"
#include "runner/runner.hpp"
#include "runner/testing/fake_window_layer.hpp"

namespace runner::testing {
namespace {

class SpinningApp final : public App {
  public:
    int frames = 0;
    void update(toolkit::Context& ctx, AppFrame&) override {
        ++frames;
        ctx.request_repaint();
    }
};

TEST(FrameAllocation, NoneInTheRunnerOnceBuffersHaveGrown) {
    FakeWindowLayer layer;
    layer.window.info.focused = true;
    SpinningApp* app = nullptr;
    AppFactory factory = [&app](const CreationContext&) -> AppResult {
        auto a = std::make_unique<SpinningApp>();
        app = a.get();
        std::unique_ptr<App> result = std::move(a);
        return result;
    };
    Runner r(layer, "Velomire", Settings{}, std::move(factory), layer.services());
    r.resumed();
    ASSERT_NE(app, nullptr);
    layer.journal.record = false;

    toolkit::KeyEvent key;
    key.character = U'a';
    const auto frame_with_input = [&] {
        r.key(key);
        r.pointer_moved(PixelPosition{12, 34});
        layer.turn(r);
        layer.advance(0.016);
    };
    for (int i = 0; i < 5; ++i)
        frame_with_input();  // warm-up: buffers grow here

    const int frames_before = app->frames;
    const long before = common::testing::allocation_count.load();
    for (int i = 0; i < 500; ++i)
        frame_with_input();
    EXPECT_EQ(common::testing::allocation_count.load() - before, 0);
    EXPECT_EQ(app->frames - frames_before, 500);
}

// Every replaceable form is counted, and each block goes back through its own form's delete:
// a form left to the runtime would hand one allocator's block to the other's free, which
// AddressSanitizer reports as a mismatch.
TEST(FrameAllocation, TheCounterSeesEveryForm) {
    constexpr std::size_t n = 24;
    constexpr auto wide = std::align_val_t{256};
    struct Form {
        const char* name;
        std::size_t alignment;  // that the block must have, beyond the default
        void* (*allocate)();
        void (*release)(void*);
    };
    const Form forms[] = {
        {"plain", 1, [] { return ::operator new(n); }, [](void* p) { ::operator delete(p); }},
        {"sized delete", 1, [] { return ::operator new(n); },
         [](void* p) { ::operator delete(p, n); }},
        {"array", 1, [] { return ::operator new[](n); }, [](void* p) { ::operator delete[](p); }},
        {"sized array delete", 1, [] { return ::operator new[](n); },
         [](void* p) { ::operator delete[](p, n); }},
        {"nothrow", 1, [] { return ::operator new(n, std::nothrow); },
         [](void* p) { ::operator delete(p, std::nothrow); }},
        {"nothrow array", 1, [] { return ::operator new[](n, std::nothrow); },
         [](void* p) { ::operator delete[](p, std::nothrow); }},
        {"aligned", 256, [] { return ::operator new(n, wide); },
         [](void* p) { ::operator delete(p, wide); }},
        {"aligned, sized delete", 256, [] { return ::operator new(n, wide); },
         [](void* p) { ::operator delete(p, n, wide); }},
        {"aligned array", 256, [] { return ::operator new[](n, wide); },
         [](void* p) { ::operator delete[](p, wide); }},
        {"aligned array, sized delete", 256, [] { return ::operator new[](n, wide); },
         [](void* p) { ::operator delete[](p, n, wide); }},
        {"aligned nothrow", 256, [] { return ::operator new(n, wide, std::nothrow); },
         [](void* p) { ::operator delete(p, wide, std::nothrow); }},
        {"aligned nothrow array", 256, [] { return ::operator new[](n, wide, std::nothrow); },
         [](void* p) { ::operator delete[](p, wide, std::nothrow); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const long before = common::testing::allocation_count.load();
        void* p = form.allocate();
        EXPECT_EQ(common::testing::allocation_count.load() - before, 1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % form.alignment, 0u);
        std::memset(p, 0xA5, n);  // the whole block is the caller's
        form.release(p);
    }
}

}  // namespace
}  // namespace runner::testing
