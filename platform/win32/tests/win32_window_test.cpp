// The real window and OpenGL layer, driven with a recording event handler.
#include "win32/win32_window.hpp"
#include "runner/testing/quiet_event_handler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <shobjidl.h>

#include "toolkit/keyboard_zoom.hpp"
#include "win32/win32_gl_surface.hpp"
#include "win32/win32_layer.hpp"

namespace win32 {
namespace {

struct Recorder : runner::testing::QuietEventHandler {
    std::vector<runner::PixelSize> sizes;
    std::vector<toolkit::KeyEvent> keys;
    std::vector<toolkit::RepaintRequest> repaints;
    std::vector<std::optional<runner::PixelPosition>> pointers;
    int closes = 0, destroys = 0, paints = 0;

    void redraw_requested() override { ++paints; }
    void resized(runner::PixelSize s) override { sizes.push_back(s); }
    void close_requested() override { ++closes; }
    void destroyed() override { ++destroys; }
    void key(const toolkit::KeyEvent& k) override { keys.push_back(k); }
    void pointer_moved(std::optional<runner::PixelPosition> p) override { pointers.push_back(p); }
    void repaint_requested(const toolkit::RepaintRequest& r) override { repaints.push_back(r); }
};

// Only the title is set, so the 800 by 600 client area the tests expect comes from the defaults.
runner::WindowAttributes velomire_attributes() {
    runner::WindowAttributes a;
    a.title = "Velomire";
    return a;
}

// Whether any of the display's pixel formats has an `attribute` that `matches`, as
// WGL_ARB_pixel_format tells through the window's current context: what the display offers,
// asked apart from the layer's own choice. Wine 8 on Xvfb lists swap-copy and multisampled
// formats; Wine 10 there lists neither.
bool display_lists(const runner::GlContext& gl, HWND hwnd, int attribute, bool (*matches)(int)) {
    using GetAttribivFn = BOOL(WINAPI*)(HDC, int, int, UINT, const int*, int*);
    const auto get =
        reinterpret_cast<GetAttribivFn>(gl.proc_address("wglGetPixelFormatAttribivARB"));
    if (!get) return false;
    HDC dc = GetDC(hwnd);
    constexpr int number_of_formats = 0x2000;  // WGL_NUMBER_PIXEL_FORMATS_ARB
    int formats = 0;
    get(dc, 0, 0, 1, &number_of_formats, &formats);
    bool found = false;
    for (int i = 1; i <= formats && !found; ++i) {
        int value = 0;
        found = get(dc, i, 0, 1, &attribute, &value) && matches(value);
    }
    ReleaseDC(hwnd, dc);
    return found;
}
constexpr int wgl_swap_method = 0x2007;  // WGL_SWAP_METHOD_ARB
constexpr int wgl_swap_copy = 0x2029;    // WGL_SWAP_COPY_ARB
constexpr int wgl_samples = 0x2042;      // WGL_SAMPLES_ARB

// Gives each test a new window with its own recorder. A failed ASSERT in SetUp makes googletest
// skip the test body, so the bodies use loop and window without checking them.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto l = Win32Layer::instance();
        ASSERT_TRUE(l) << l.error().details;
        loop = *l;
        auto w = Win32Window::create(velomire_attributes(), recorder);
        ASSERT_TRUE(w) << w.error().details;
        window = std::move(*w);
        // Handles what creation left in the queue, so those messages do not mix with the ones a
        // test causes.
        loop->pump();
    }

    // Must stay declared before window: members are destroyed in reverse order, so the window goes
    // first and can still report to a living recorder.
    Recorder recorder;
    // Borrowed from Win32Layer::instance(); the fixture does not delete it.
    Win32Layer* loop = nullptr;
    std::unique_ptr<Win32Window> window;
};

TEST_F(WindowTest, IsCreatedHiddenWithAnExactClientAreaTitleAndCurrentContext) {
    HWND hwnd = window->hwnd();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    const runner::WindowInfo info = window->info();
    EXPECT_EQ(info.client_size, (runner::PixelSize{800, 600}));
    EXPECT_FLOAT_EQ(info.scale_factor, static_cast<float>(window->dpi() / 96.0));

    wchar_t title[64] = {};
    GetWindowTextW(hwnd, title, 64);
    EXPECT_STREQ(title, L"Velomire");
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);

    // Both kinds of GL entry point resolve: a 1.1 export and a later one.
    const runner::GlContext gl = window->gl_context();
    EXPECT_NE(gl.proc_address("glClear"), nullptr);
    EXPECT_NE(gl.proc_address("glCreateShader"), nullptr);
    EXPECT_EQ(gl.proc_address("glNoSuchFunction"), nullptr);
    EXPECT_TRUE(window->make_current());
    EXPECT_TRUE(window->present());
}

TEST_F(WindowTest, CloseIsAskedNotDoneAndResizesArePassedOnWithTheRealSize) {
    HWND hwnd = window->hwnd();
    // A message sent to a window of the same thread runs its window procedure before SendMessageW
    // returns, so no pump is needed. The default handling of WM_CLOSE would destroy the window,
    // hence the IsWindow check.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(recorder.closes, 1);
    EXPECT_TRUE(IsWindow(hwnd));

    recorder.sizes.clear();
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    // The frame keeps its thickness, so taking 160 and 120 off the outer size takes the same off
    // the client area: 800 - 160 = 640 and 600 - 120 = 480. SWP_NOMOVE makes the zero position
    // ignored.
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left - 160,
                 outer.bottom - outer.top - 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    loop->pump();
    ASSERT_FALSE(recorder.sizes.empty());
    EXPECT_EQ(recorder.sizes.back(), (runner::PixelSize{640, 480}));
    EXPECT_EQ(window->info().client_size, (runner::PixelSize{640, 480}));
}

TEST_F(WindowTest, PointerMovesArePassedOnInSignedPixelsAndLeavingAsNone) {
    HWND hwnd = window->hwnd();
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(120, 45));
    // Held by a button, the pointer is reported left of the client area too.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-5), 45));
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    const std::vector<std::optional<runner::PixelPosition>> expected = {
        runner::PixelPosition{120, 45}, runner::PixelPosition{-5, 45}, std::nullopt};
    EXPECT_EQ(recorder.pointers, expected);
}

TEST_F(WindowTest, FocusIsReadFromItsMessagesAndErasingIsLeftToTheFrame) {
    HWND hwnd = window->hwnd();
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(window->info().focused);
    SendMessageW(hwnd, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(window->info().focused);
    // Non-zero: the background counts as erased, so the system paints nothing under the frame.
    EXPECT_EQ(SendMessageW(hwnd, WM_ERASEBKGND, 0, 0), 1);
}

// Where the display lists swap-copy formats (Wine 8), the surface takes one: after a present the
// back buffer still holds that frame (read back here), which is what lets the next frame draw only
// what changed. A resize or a minimise makes its contents unknown. Where it lists none (Wine 10),
// the surface claims nothing of its back buffer, and every frame is drawn whole.
TEST_F(WindowTest, ASwapCopySurfaceKeepsTheLastFrameUntilResizedOrMinimised) {
    using ClearColorFn = void(APIENTRY*)(float, float, float, float);
    using ClearFn = void(APIENTRY*)(unsigned);
    using ReadPixelsFn = void(APIENTRY*)(int, int, int, int, unsigned, unsigned, void*);
    const runner::GlContext gl = window->gl_context();
    auto clear_color = reinterpret_cast<ClearColorFn>(gl.proc_address("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(gl.proc_address("glClear"));
    auto read_pixels = reinterpret_cast<ReadPixelsFn>(gl.proc_address("glReadPixels"));
    ASSERT_TRUE(clear_color && clear && read_pixels);
    HWND hwnd = window->hwnd();
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    loop->pump();

    ASSERT_TRUE(window->make_current());
    EXPECT_EQ(window->buffer_age(), 0) << "nothing presented yet";
    clear_color(0.0f, 1.0f, 0.0f, 1.0f);
    clear(0x4000);  // GL_COLOR_BUFFER_BIT
    ASSERT_TRUE(window->present());
    if (!display_lists(gl, hwnd, wgl_swap_method, [](int m) { return m == wgl_swap_copy; })) {
        EXPECT_EQ(window->buffer_age(), 0) << "no swap-copy format, yet a kept back buffer";
        return;
    }
    ASSERT_EQ(window->buffer_age(), 1);
    unsigned char pixel[4] = {};
    read_pixels(400, 300, 1, 1, 0x1908, 0x1401, pixel);  // GL_RGBA, GL_UNSIGNED_BYTE
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255) << "the back buffer lost the presented frame";

    RECT outer{};
    GetWindowRect(hwnd, &outer);
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left - 160,
                 outer.bottom - outer.top - 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    loop->pump();
    EXPECT_EQ(window->buffer_age(), 0) << "after a resize";
    ASSERT_TRUE(window->present());
    EXPECT_EQ(window->buffer_age(), 1);

    ShowWindow(hwnd, SW_MINIMIZE);
    loop->pump();
    ShowWindow(hwnd, SW_RESTORE);
    loop->pump();
    EXPECT_EQ(window->buffer_age(), 0) << "after a minimise";
}

// WM_SIZE may come from anyone, sent or posted, saying anything: the size and the minimised and
// maximised states are the window's own.
TEST_F(WindowTest, AForgedSizeMessageChangesNothing) {
    HWND hwnd = window->hwnd();
    const struct {
        WPARAM kind;
        LPARAM size;
    } lies[] = {{SIZE_RESTORED, MAKELPARAM(65535, 65535)},
                {SIZE_MINIMIZED, MAKELPARAM(0, 0)},
                {SIZE_MAXIMIZED, MAKELPARAM(1, 1)},
                {0xFFFF, LPARAM{-1}}};
    for (bool post : {true, false}) {
        for (const auto& lie : lies) {
            recorder.sizes.clear();
            if (post)
                ASSERT_TRUE(PostMessageW(hwnd, WM_SIZE, lie.kind, lie.size));
            else
                SendMessageW(hwnd, WM_SIZE, lie.kind, lie.size);
            loop->pump();
            const runner::WindowInfo info = window->info();
            EXPECT_EQ(info.client_size, (runner::PixelSize{800, 600})) << post << lie.kind;
            EXPECT_FALSE(info.minimized) << post << lie.kind;
            EXPECT_FALSE(window->maximized()) << post << lie.kind;
            for (const runner::PixelSize& s : recorder.sizes)
                EXPECT_EQ(s, (runner::PixelSize{800, 600})) << post << lie.kind;
        }
    }
}

TEST_F(WindowTest, CtrlEqualsArrivesAsAKeyWithCtrlHeld) {
    // Ctrl+"=" produces no WM_CHAR: the key must come from WM_KEYDOWN and the key state. The
    // display's layout is US.
    BYTE state[256] = {};
    GetKeyboardState(state);
    BYTE with_ctrl[256];
    std::copy(std::begin(state), std::end(state), with_ctrl);
    with_ctrl[VK_CONTROL] = with_ctrl[VK_LCONTROL] = 0x80;
    SetKeyboardState(with_ctrl);
    // No scan code (made-up input): the layout's own for the virtual key says where it is.
    SendMessageW(window->hwnd(), WM_KEYDOWN, VK_OEM_PLUS, 1);
    SendMessageW(window->hwnd(), WM_KEYDOWN, VK_SUBTRACT, 1);
    // The scan code says where the key is, whatever its virtual-key code: the US "-" key.
    SendMessageW(window->hwnd(), WM_KEYDOWN, VK_OEM_4, 1 | (0x0c << 16));
    with_ctrl[VK_SHIFT] = with_ctrl[VK_LSHIFT] = 0x80;
    SetKeyboardState(with_ctrl);
    SendMessageW(window->hwnd(), WM_KEYDOWN, VK_OEM_PLUS, 1 | (0x0d << 16));
    SetKeyboardState(state);

    ASSERT_EQ(recorder.keys.size(), 4u);
    EXPECT_EQ(recorder.keys[0].character, U'=');
    EXPECT_EQ(recorder.keys[0].physical, toolkit::PhysicalKey::equal);
    EXPECT_TRUE(recorder.keys[0].modifiers.ctrl);
    EXPECT_TRUE(recorder.keys[0].pressed);
    EXPECT_EQ(recorder.keys[1].physical, toolkit::PhysicalKey::numpad_subtract);
    EXPECT_EQ(recorder.keys[1].character, U'-');
    EXPECT_EQ(recorder.keys[2].character, U'[');
    EXPECT_EQ(toolkit::effective_key(recorder.keys[2]), toolkit::Key::minus);
    EXPECT_EQ(recorder.keys[3].character, U'+');  // Shift's level, without Ctrl's
    EXPECT_TRUE(recorder.keys[3].modifiers.shift);
}

TEST_F(WindowTest, IconIsSetFromPixelsAndRefusedWithoutThem) {
    // 32 by 32 pixels at four bytes each need 4096 bytes, and this buffer has 16.
    const runner::IconImage short_buffer{std::vector<std::uint8_t>(16, 0xff), 32, 32};
    EXPECT_FALSE(window->set_icon(runner::IconKind::big, short_buffer));
    EXPECT_EQ(SendMessageW(window->hwnd(), WM_GETICON, ICON_BIG, 0), 0);

    const runner::IconImage opaque{std::vector<std::uint8_t>(32 * 32 * 4, 0xff), 32, 32};
    EXPECT_TRUE(window->set_icon(runner::IconKind::big, opaque));
    EXPECT_NE(SendMessageW(window->hwnd(), WM_GETICON, ICON_BIG, 0), 0);
}

TEST(Win32Layer, RepaintRequestsFromAnotherThreadArriveOnTheLoopThread) {
    auto l = Win32Layer::instance();
    ASSERT_TRUE(l);
    // Ends the run once a repaint has been recorded: about_to_wait() notes it and exit_requested()
    // passes it on.
    struct Stop final : Recorder {
        bool done = false;
        std::optional<runner::Clock::time_point> about_to_wait() override {
            done = !repaints.empty();
            return {};
        }
        bool exit_requested() const override { return done; }
    } stop;
    std::thread sender([&] {
        // Gives the loop time to start waiting, so that the request normally has to wake it.
        Sleep(50);
        (*l)->post_repaint({0.25, 7});
    });
    ASSERT_TRUE((*l)->run(stop));
    sender.join();
    ASSERT_EQ(stop.repaints.size(), 1u);
    EXPECT_EQ(stop.repaints[0].delay, 0.25);
    EXPECT_EQ(stop.repaints[0].frame_nr, 7u);
}

TEST(Win32Layer, RefusesToBeCreatedOffTheMainThread) {
    common::Result<Win32Layer*, runner::Error> result = common::Unexpected{runner::Error{}};
    // The join makes the other thread's write to result complete and visible before it is read.
    std::thread other([&] { result = Win32Layer::instance(); });
    other.join();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, runner::ErrorKind::event_loop);
}

TEST(GlLibrary, MissingReplacementLibraryIsANoConfigurationError) {
    SetEnvironmentVariableW(opengl_library_variable, L"C:\\no\\such\\gl.dll");
    Recorder recorder;
    auto w = Win32Window::create(velomire_attributes(), recorder);
    // The variable belongs to the whole process, so it is cleared before any assertion can return
    // early and leave later windows with the missing library.
    SetEnvironmentVariableW(opengl_library_variable, nullptr);
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error().kind, runner::ErrorKind::no_gl_configuration);
    EXPECT_NE(w.error().details.find("LoadLibraryW"), std::string::npos) << w.error().details;
    EXPECT_NE(w.error().details.find("depth 0"), std::string::npos) << w.error().details;
    // No window of ours is left, visible or not.
    EXPECT_EQ(FindWindowW(L"VelomireWindow", nullptr), nullptr);
}

// Samples asked for reach the surface: the context reports at least as many, and none without.
// Under Wine 8 on Xvfb (llvmpipe) DescribePixelFormat lists multisampled formats among the others,
// and only WGL_ARB_multisample tells them apart. Where the display lists none (Wine 10), asking
// for samples is the error that names them.
TEST(GlMultisampling, TheSurfaceHasTheSamplesAskedFor) {
    bool multisampled = false;
    for (std::uint16_t asked : {std::uint16_t{0}, std::uint16_t{4}}) {
        runner::WindowAttributes a = velomire_attributes();
        a.gl.multisampling = asked;
        Recorder recorder;
        auto w = Win32Window::create(a, recorder);
        if (asked > 0 && !multisampled) {
            ASSERT_FALSE(w) << "samples where the display lists none";
            EXPECT_NE(w.error().details.find("multisampling"), std::string::npos)
                << w.error().details;
            continue;
        }
        ASSERT_TRUE(w) << asked << ": " << w.error().details;
        if (asked == 0) {
            multisampled = display_lists((*w)->gl_context(), (*w)->hwnd(), wgl_samples,
                                         [](int samples) { return samples >= 4; });
        }
        using GetIntegervFn = void(WINAPI*)(unsigned, int*);
        const auto get =
            reinterpret_cast<GetIntegervFn>((*w)->gl_context().proc_address("glGetIntegerv"));
        ASSERT_NE(get, nullptr);
        constexpr unsigned gl_samples = 0x80A9;
        int samples = -1;
        get(gl_samples, &samples);
        if (asked == 0)
            EXPECT_EQ(samples, 0);
        else
            EXPECT_GE(samples, asked);
    }
}

// Wine's formats that match are all its driver's own (its 120 generic ones are not
// double-buffered RGBA 8/8/8/8), so hardware is there when required, and "off" finds no
// unaccelerated format to prefer and takes the usual one.
TEST(GlAcceleration, RequiredOrOffStillGivesASurfaceUnderWine) {
    for (auto acceleration :
         {runner::HardwareAcceleration::required, runner::HardwareAcceleration::off}) {
        runner::WindowAttributes a = velomire_attributes();
        a.gl.hardware_acceleration = acceleration;
        Recorder recorder;
        auto w = Win32Window::create(a, recorder);
        ASSERT_TRUE(w) << static_cast<int>(acceleration) << ": " << w.error().details;
        EXPECT_TRUE((*w)->present());
    }
}

// The application id is the process's, set only when the settings name one: without it Windows
// groups the window with the shortcuts of its executable.
TEST(WindowAppId, IsSetOnlyWhenTheSettingsNameOne) {
    const auto current = []() -> std::wstring {
        PWSTR id = nullptr;
        if (FAILED(GetCurrentProcessExplicitAppUserModelID(&id)) || !id) return L"";
        // The string is allocated for the caller, so it is copied before being freed. A failed
        // call and a missing id both read as empty.
        std::wstring copy(id);
        CoTaskMemFree(id);
        return copy;
    };
    Recorder recorder;
    runner::WindowAttributes a = velomire_attributes();
    // A name without app_id_set must have no effect. This case comes first because an id, once
    // set, stays with the process.
    a.app_id = "org.example.Unset";
    ASSERT_TRUE(Win32Window::create(a, recorder));
    EXPECT_EQ(current(), L"");
    a.app_id = "org.example.Settings";
    a.app_id_set = true;
    // The window is a temporary that is gone after this statement, yet the id can still be read
    // because it is the process's.
    ASSERT_TRUE(Win32Window::create(a, recorder));
    // Workaround(Wine): Wine 8 keeps no explicit application id, so there is nothing to read back.
    if (current().empty()) GTEST_SKIP() << "the system keeps no explicit application id";
    EXPECT_EQ(current(), L"org.example.Settings");
}

}  // namespace
}  // namespace win32
