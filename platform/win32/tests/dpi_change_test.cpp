// A change of the window's DPI: the placement arithmetic with made-up frames and monitors, and the
// real window receiving WM_DPICHANGED (which Wine never sends by itself).
#include "win32/dpi_change.hpp"
#include "runner/testing/quiet_event_handler.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runner/scale_rounding.hpp"
#include "win32/queued_dpi_change.hpp"
#include "win32/win32_layer.hpp"
#include "win32/win32_window.hpp"
#include "win32/window_frame.hpp"

namespace win32 {
namespace {

constexpr std::uint32_t u32_max = std::numeric_limits<std::uint32_t>::max();

TEST(DpiChangeArithmetic, ClientGoesAtTheSuggestedCornerWithTheFrameAround) {
    const ScreenRect suggested{100, 50, 1000, 700};  // only its corner counts
    const FrameInsets frame{12, 45, 12, 12};
    EXPECT_EQ(outer_rect_for_client(suggested, frame, {1200, 900}),
              (ScreenRect{100, 50, 100 + 12 + 1200 + 12, 50 + 45 + 900 + 12}));
    // A client too large for 32-bit coordinates ends at the largest one instead of wrapping.
    EXPECT_EQ(outer_rect_for_client(suggested, frame, {u32_max, 10}).right,
              std::numeric_limits<std::int32_t>::max());
}

// The edges come from a message: any 32-bit values must give sizes and places that saturate.
TEST(DpiChangeArithmetic, EdgesFarApartSaturateInsteadOfWrapping) {
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    const ScreenRect everything{lo, lo, hi, hi};
    EXPECT_EQ(everything.width(), hi);
    EXPECT_EQ((ScreenRect{hi, 0, lo, 0}).width(), lo);

    const ScreenRect outer{0, 0, 1216, 950};
    const ScreenRect narrow{0, 0, 1, 700};
    EXPECT_EQ(keep_cursor_in_place(outer, narrow, hi).left, lo);  // far right of a 1-px rect
    EXPECT_EQ(keep_cursor_in_place(outer, narrow, lo).right, hi);
    const ScreenRect r = keep_cursor_in_place(everything, narrow, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, hi);
}

TEST(DpiChangeArithmetic, WhileMovingTheCursorKeepsItsRelativePlace) {
    const ScreenRect outer{0, 0, 1216, 950};
    struct Case {
        ScreenRect suggested;
        std::int32_t cursor_x;
        std::int32_t expected_left;
    };
    const Case cases[] = {
        {{0, 0, 1000, 700}, 250, 250 - 304},    // a quarter across: 0.25 x 1216
        {{0, 0, 1000, 700}, 0, 0},              // at the left edge
        {{500, 0, 1316, 700}, 908, 908 - 608},  // half way: 0.5 x 1216
        {{0, 0, 1000, 700}, 333, 333 - 404},    // 0.333 x 1216 = 404.9, cut to 404
        {{0, 0, 1000, 700}, -10, -10 + 12},     // -12.16 is cut towards zero, to -12
    };
    for (const Case& c : cases) {
        const ScreenRect r = keep_cursor_in_place(outer, c.suggested, c.cursor_x);
        EXPECT_EQ(r.left, c.expected_left) << c.cursor_x;
        EXPECT_EQ(r.width(), outer.width());
        EXPECT_EQ(r.top, outer.top);
        EXPECT_EQ(r.bottom, outer.bottom);
    }
}

TEST(DpiChangeArithmetic, StepsLeadFromANeighbourTowardsTheWindowsMonitor) {
    const ScreenRect home{0, 0, 1920, 1080};
    struct Case {
        const char* where;
        ScreenRect other;
        PixelStep expected;
    };
    const Case cases[] = {
        {"right", {1920, 0, 3840, 1080}, {-1, 0}},
        {"left", {-1920, 0, 0, 1080}, {1, 0}},
        {"above", {0, -1080, 1920, 0}, {0, 1}},
        {"below", {0, 1080, 1920, 2160}, {0, -1}},
        {"below right", {1920, 1080, 3840, 2160}, {-1, -1}},
        {"apart", {4000, 0, 5920, 1080}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step_towards(c.other, home), c.expected) << c.where;
}

// Monitors side by side; a rectangle belongs to the one it overlaps most (ties go to the first),
// as MonitorFromRect decides.
struct FakeMonitors {
    std::vector<ScreenRect> areas;
    int calls = 0;
    MonitorArea operator()(const ScreenRect& r) {
        ++calls;
        MonitorArea best;
        std::int64_t best_overlap = 0;
        for (const ScreenRect& m : areas) {
            const std::int64_t w = std::min(r.right, m.right) - std::max(r.left, m.left);
            const std::int64_t h = std::min(r.bottom, m.bottom) - std::max(r.top, m.top);
            if (w > 0 && h > 0 && w * h > best_overlap) {
                best_overlap = w * h;
                best = {&m, m};
            }
        }
        return best;
    }
    MonitorArea at(std::size_t i) const { return {&areas[i], areas[i]}; }
};

TEST(DpiChangeArithmetic, TheWalkBringsTheWindowBackOntoItsMonitor) {
    FakeMonitors monitors{{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {0, 1080, 1920, 2160}}};
    auto monitor_of = [&](const ScreenRect& r) { return monitors(r); };

    // Grown across the right edge: walked left until the home monitor holds the larger part.
    ScreenRect r = walk_onto_monitor({1800, 100, 2200, 400}, monitors.at(0), monitor_of);
    EXPECT_EQ(r, (ScreenRect{1720, 100, 2120, 400}));
    // Hanging over the bottom edge: walked up.
    r = walk_onto_monitor({100, 900, 500, 1400}, monitors.at(0), monitor_of);
    EXPECT_EQ(r, (ScreenRect{100, 830, 500, 1330}));
    // Already home: untouched, one question asked.
    monitors.calls = 0;
    r = walk_onto_monitor({10, 10, 200, 200}, monitors.at(0), monitor_of);
    EXPECT_EQ(r, (ScreenRect{10, 10, 200, 200}));
    EXPECT_EQ(monitors.calls, 1);
}

TEST(DpiChangeArithmetic, TheWalkIsBounded) {
    // A small home monitor and a window deep inside its neighbour: at most width + height steps.
    FakeMonitors monitors{{{0, 0, 10, 10}, {10, 0, 5000, 10}}};
    int steps = 0;
    auto monitor_of = [&](const ScreenRect& r) {
        ++steps;
        return monitors(r);
    };
    const ScreenRect r = walk_onto_monitor({2000, 0, 2400, 10}, monitors.at(0), monitor_of);
    EXPECT_EQ(r.left, 2000 - 20);
    EXPECT_EQ(steps, 20);

    // On no monitor at all, or next to one that shares no edge: no step can help, none is made.
    FakeMonitors apart{{{0, 0, 100, 100}, {500, 0, 600, 100}}};
    auto apart_of = [&](const ScreenRect& q) { return apart(q); };
    EXPECT_EQ(walk_onto_monitor({520, 10, 560, 50}, apart.at(0), apart_of),
              (ScreenRect{520, 10, 560, 50}));
    EXPECT_EQ(walk_onto_monitor({5000, 10, 5040, 50}, apart.at(0), apart_of),
              (ScreenRect{5000, 10, 5040, 50}));
}

struct InfoRecorder : runner::testing::QuietEventHandler {
    int info_changes = 0;
    std::vector<runner::PixelSize> sizes;
    // What the runner would read at the moment it is told: the new scale and the proposed size.
    const Win32Window* window = nullptr;
    std::vector<runner::WindowInfo> told;
    std::vector<bool> told_maximized;
    void resized(runner::PixelSize s) override { sizes.push_back(s); }
    void window_info_changed() override {
        ++info_changes;
        if (!window) return;
        told.push_back(window->info());
        told_maximized.push_back(window->maximized());
    }
};

RECT window_rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

runner::PixelSize client_of(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {static_cast<std::uint32_t>(r.right), static_cast<std::uint32_t>(r.bottom)};
}

class RealWindowDpi : public ::testing::Test {
  protected:
    virtual runner::WindowAttributes attributes() const {
        runner::WindowAttributes a;
        a.title = "Velomire";
        return a;
    }

    void SetUp() override {
        auto l = Win32Layer::instance();
        ASSERT_TRUE(l) << l.error().details;
        loop = *l;
        auto w = Win32Window::create(attributes(), recorder);
        ASSERT_TRUE(w) << w.error().details;
        window = std::move(*w);
        recorder.window = window.get();
        loop->pump();
        hwnd = window->hwnd();
        ASSERT_EQ(window->dpi(), 96u) << "these cases start from a 96-DPI desktop";
        style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
        ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    }

    // Sends the system's message as Windows would: the new DPI in both words of wParam and a
    // suggested rectangle at the window's corner, sized for the new DPI's frame.
    LRESULT send_dpi(UINT dpi, runner::PixelSize client) {
        const RECT now = window_rect(hwnd);
        const FrameInsets f = frame_insets(style, ex_style, dpi);
        suggested = {now.left, now.top,
                     now.left + f.left + static_cast<LONG>(client.width) + f.right,
                     now.top + f.top + static_cast<LONG>(client.height) + f.bottom};
        const LRESULT result = SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                            reinterpret_cast<LPARAM>(&suggested));
        loop->pump();
        return result;
    }

    // The client the real frame leaves inside `outer`: the frame in force may differ from the one
    // asked for the new DPI, and then by that much.
    // Workaround(Wine): it keeps the frame of the desktop's DPI.
    runner::PixelSize expected_client(const RECT& outer) const {
        const RECT w = window_rect(hwnd);
        const runner::PixelSize c = client_of(hwnd);
        const LONG real_w = (w.right - w.left) - static_cast<LONG>(c.width);
        const LONG real_h = (w.bottom - w.top) - static_cast<LONG>(c.height);
        return {static_cast<std::uint32_t>(outer.right - outer.left - real_w),
                static_cast<std::uint32_t>(outer.bottom - outer.top - real_h)};
    }

    InfoRecorder recorder;
    Win32Layer* loop = nullptr;
    std::unique_ptr<Win32Window> window;
    HWND hwnd = nullptr;
    DWORD style = 0, ex_style = 0;
    RECT suggested{};
};

TEST_F(RealWindowDpi, To144AndBackKeepsTheSizeInDeviceIndependentPixels) {
    ASSERT_EQ(client_of(hwnd), (runner::PixelSize{800, 600}));
    const RECT start = window_rect(hwnd);

    EXPECT_EQ(send_dpi(144, {1200, 900}), 0);
    ASSERT_EQ(recorder.info_changes, 1);
    EXPECT_DOUBLE_EQ(recorder.told[0].scale_factor, 1.5);
    EXPECT_EQ(recorder.told[0].client_size, (runner::PixelSize{1200, 900}));
    EXPECT_FLOAT_EQ(window->info().scale_factor, 1.5f);
    // Placed exactly: the suggested corner, the 144-DPI frame around a 1200 x 900 client.
    const FrameInsets f144 = frame_insets(style, ex_style, 144);
    const RECT placed = window_rect(hwnd);
    EXPECT_EQ(placed.left, start.left);
    EXPECT_EQ(placed.top, start.top);
    EXPECT_EQ(placed.right - placed.left, f144.left + 1200 + f144.right);
    EXPECT_EQ(placed.bottom - placed.top, f144.top + 900 + f144.bottom);
    const runner::PixelSize at144 = client_of(hwnd);
    EXPECT_EQ(at144, expected_client(placed));
    EXPECT_EQ(window->info().client_size, at144);
    ASSERT_FALSE(recorder.sizes.empty());
    EXPECT_EQ(recorder.sizes.back(), at144);  // an ordinary resize for the runner

    EXPECT_EQ(send_dpi(96, {800, 600}), 0);
    EXPECT_EQ(recorder.info_changes, 2);
    EXPECT_FLOAT_EQ(window->info().scale_factor, 1.0f);
    const runner::PixelSize back = client_of(hwnd);
    // Where the frame in force is the one asked for (Windows), exactly where it started.
    const runner::PixelSize want = runner::size_after_scale_change(at144, 1.5, 1.0, false);
    EXPECT_EQ(back, want);
    if (at144 == (runner::PixelSize{1200, 900})) {
        EXPECT_EQ(back, (runner::PixelSize{800, 600}));
    }
}

TEST_F(RealWindowDpi, TheSameDpiOrADpiOfZeroChangesNothing) {
    const RECT before = window_rect(hwnd);
    for (UINT dpi : {96u, 0u}) {
        RECT elsewhere{5000, 5000, 5100, 5100};
        EXPECT_EQ(SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                               reinterpret_cast<LPARAM>(&elsewhere)),
                  0);
        loop->pump();
        EXPECT_EQ(recorder.info_changes, 0) << dpi;
        EXPECT_FLOAT_EQ(window->info().scale_factor, 1.0f) << dpi;
        const RECT after = window_rect(hwnd);
        EXPECT_TRUE(EqualRect(&before, &after)) << dpi;
    }
}

TEST_F(RealWindowDpi, AMaximisedWindowKeepsItsPixels) {
    ShowWindow(hwnd, SW_MAXIMIZE);
    loop->pump();
    ASSERT_TRUE(window->maximized());
    const runner::PixelSize before = window->info().client_size;

    EXPECT_EQ(send_dpi(144, before), 0);
    ASSERT_EQ(recorder.info_changes, 1);
    EXPECT_FLOAT_EQ(window->info().scale_factor, 1.5f);
    // Still maximised with the same pixels: its size in points changes instead. What the window
    // then gets is the window manager's say, so it is not checked.
    // Workaround(Wine): the frame of 96 DPI stays, so it may differ by the two frames' difference.
    EXPECT_TRUE(recorder.told_maximized[0]);
    EXPECT_EQ(recorder.told[0].client_size, before);
}

class RealFullScreenWindowDpi : public RealWindowDpi {
  protected:
    runner::WindowAttributes attributes() const override {
        runner::WindowAttributes a = RealWindowDpi::attributes();
        a.fullscreen = true;
        return a;
    }
};

// A popup covering its monitor has no frame, so the suggested rectangle is the monitor again.
TEST_F(RealFullScreenWindowDpi, KeepsItsPixels) {
    const runner::PixelSize before = window->info().client_size;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor));
    ASSERT_EQ(before,
              (runner::PixelSize{
                  static_cast<std::uint32_t>(monitor.rcMonitor.right - monitor.rcMonitor.left),
                  static_cast<std::uint32_t>(monitor.rcMonitor.bottom - monitor.rcMonitor.top)}));

    EXPECT_EQ(send_dpi(144, before), 0);
    ASSERT_EQ(recorder.info_changes, 1);
    EXPECT_DOUBLE_EQ(recorder.told[0].scale_factor, 1.5);
    EXPECT_EQ(recorder.told[0].client_size, before);
    EXPECT_EQ(client_of(hwnd), before);
}

// Posted by anyone: whatever wParam and lParam say (a NULL, a bogus or a real-looking rectangle),
// the DPI is asked of the system, which still says 96, so nothing changes and nothing is read.
TEST_F(RealWindowDpi, APostedChangeIsAskedOfTheSystemAndItsParametersNeverRead) {
    static RECT elsewhere{5000, 5000, 5100, 5100};
    const struct {
        UINT dpi;
        LPARAM rect;
    } cases[] = {{144, 0},          {1, 0},
                 {65535, 0},        {144, 0x10},
                 {192, LPARAM{-1}}, {144, reinterpret_cast<LPARAM>(&elsewhere)}};
    const RECT before = window_rect(hwnd);
    for (const auto& c : cases) {
        ASSERT_TRUE(PostMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), c.rect));
        loop->pump();
        EXPECT_EQ(recorder.info_changes, 0) << c.dpi;
        EXPECT_FLOAT_EQ(window->info().scale_factor, 1.0f) << c.dpi;
        const RECT after = window_rect(hwnd);
        EXPECT_TRUE(EqualRect(&before, &after)) << c.dpi;
    }
    // Taken by a loop other than the program's, as the system's move loop takes it, while a
    // foreign-loop scope is open: recognised all the same.
    {
        const ForeignLoopScope foreign_loop;
        ASSERT_TRUE(PostMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), 0));
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    EXPECT_EQ(recorder.info_changes, 0);
    EXPECT_FLOAT_EQ(window->info().scale_factor, 1.0f);
}

// Sent with no rectangle: the DPI counts, held to the scale range, and the window keeps its corner.
// Each step starts from the size the window really got from the one before.
// Workaround(Wine): the frame stays the desktop's, and a window never grows past the screen.
TEST_F(RealWindowDpi, ASentChangeWithoutRectangleIsHeldToTheRangeInPlace) {
    const struct {
        UINT dpi;
        double scale;
    } cases[] = {{1, 0.25}, {65535, 8.0}, {96, 1.0}};
    const RECT start = window_rect(hwnd);
    for (const auto& c : cases) {
        const runner::WindowInfo before = window->info();
        EXPECT_EQ(SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), 0), 0);
        loop->pump();
        ASSERT_FALSE(recorder.told.empty());
        EXPECT_DOUBLE_EQ(recorder.told.back().scale_factor, c.scale) << c.dpi;
        EXPECT_EQ(recorder.told.back().client_size,
                  runner::size_after_scale_change(before.client_size, before.scale_factor, c.scale,
                                                  false))
            << c.dpi;
        const RECT placed = window_rect(hwnd);
        EXPECT_EQ(placed.left, start.left) << c.dpi;
        EXPECT_EQ(placed.top, start.top) << c.dpi;
    }
    EXPECT_EQ(recorder.told.front().client_size, (runner::PixelSize{200, 150}));
    EXPECT_EQ(recorder.info_changes, 3);
}

}  // namespace
}  // namespace win32
