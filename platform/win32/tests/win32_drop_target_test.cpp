// Dropped files: drops forged as the shell makes them (DROPFILES and the wide paths), read
// directly and posted to a real window as WM_DROPFILES, as any program may post them.
#include "win32/win32_drop_target.hpp"

#include <gtest/gtest.h>
#include <shlobj.h>  // DROPFILES

#include <string>
#include <vector>

#include "runner/limits.hpp"
#include "runner/testing/quiet_event_handler.hpp"
#include "win32/text.hpp"
#include "win32/win32_layer.hpp"
#include "win32/win32_window.hpp"

namespace win32 {
namespace {

using runner::limits::max_list_entries;
using runner::limits::max_property_bytes;

// The paths, each null-terminated, and one more null after the last.
HDROP forged_drop(const std::vector<std::wstring>& paths) {
    std::size_t units = 1;
    for (const std::wstring& p : paths)
        units += p.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    if (!memory) return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* out = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
    for (const std::wstring& p : paths) {
        out = std::copy(p.begin(), p.end(), out);
        *out++ = L'\0';
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

std::vector<std::wstring> numbered(std::size_t count) {
    std::vector<std::wstring> paths;
    for (std::size_t i = 0; i < count; ++i)
        paths.push_back(L"C:\\drop\\" + std::to_wstring(i) + L".txt");
    return paths;
}

TEST(DroppedPaths, AreReadInOrderAsUtf8) {
    const HDROP drop =
        forged_drop({L"C:\\a.txt", L"C:\\\u00dcber\\\u00e9t\u00e9.png", L"D:\\\U0001F600"});
    ASSERT_TRUE(drop);
    EXPECT_EQ(take_dropped_paths(drop), (std::vector<std::string>{"C:\\a.txt",
                                                                  "C:\\\xc3\x9c"
                                                                  "ber\\\xc3\xa9t\xc3\xa9.png",
                                                                  "D:\\\xf0\x9f\x98\x80"}));
}

// How many of the forged paths are taken; the ones taken are always the first, whole.
TEST(DroppedPaths, AreBoundedInCountAndBytes) {
    const std::size_t half = max_property_bytes / 2;
    struct Case {
        const char* what;
        std::vector<std::wstring> paths;
        std::size_t taken;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"as many as a list may hold", numbered(max_list_entries), max_list_entries},
        {"more than that", numbered(max_list_entries + 500), max_list_entries},
        {"two halves of the bytes fit, a third does not",
         {std::wstring(half - 1, L'a'), std::wstring(half - 1, L'b'), L"C:\\c.txt"},
         2},
        // Counted in UTF-8: each of these units is three bytes, so the second does not fit.
        {"bytes counted in UTF-8",
         {std::wstring(max_property_bytes / 3, L'\u20ac'), std::wstring(1, L'\u20ac')},
         1},
        {"one path longer than all the bytes", {std::wstring(max_property_bytes + 1, L'x')}, 0},
    };
    for (const Case& c : cases) {
        const HDROP drop = forged_drop(c.paths);
        ASSERT_TRUE(drop) << c.what;
        const std::vector<std::string> got = take_dropped_paths(drop);
        ASSERT_EQ(got.size(), c.taken) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], utf8_from_wide(c.paths[i])) << c.what << " " << i;
    }
    // No drop at all lists nothing.
    EXPECT_TRUE(take_dropped_paths(nullptr).empty());
}

struct DropRecorder : runner::testing::QuietEventHandler {
    std::vector<std::vector<std::string>> drops;
    void files_dropped(std::vector<std::string> paths) override {
        drops.push_back(std::move(paths));
    }
};

TEST(DroppedPaths, APostedDropReachesTheRunnerBounded) {
    auto loop = Win32Layer::instance();
    ASSERT_TRUE(loop) << loop.error().details;
    DropRecorder recorder;
    runner::WindowAttributes a;
    a.title = "Velomire";
    a.drag_and_drop = true;
    auto window = Win32Window::create(a, recorder);
    ASSERT_TRUE(window) << window.error().details;
    (*loop)->pump();

    const HDROP drop = forged_drop(numbered(max_list_entries + 1));
    ASSERT_TRUE(drop);
    ASSERT_TRUE(PostMessageW((*window)->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0));
    (*loop)->pump();
    ASSERT_EQ(recorder.drops.size(), 1u);
    ASSERT_EQ(recorder.drops[0].size(), max_list_entries);
    EXPECT_EQ(recorder.drops[0].back(), "C:\\drop\\1023.txt");
}

}  // namespace
}  // namespace win32
