// A system switch between light and dark, from the broadcast to the painted frames: the window's
// theme rules with faked OS calls feed the runner (over a window layer without windows) and the
// real view, and every colour each frame paints is checked against the two palettes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/runner.hpp"
#include "runner/testing/fake_window_layer.hpp"
#include "view/my_app.hpp"
#include "win32/theme.hpp"

namespace win32 {
namespace {

bool system_dark = false;
BOOLEAN WINAPI dark_mode_query() {
    return system_dark ? 1 : 0;
}
BOOL WINAPI high_contrast_off(UINT, UINT, void* value, UINT) {
    static_cast<HIGHCONTRASTA*>(value)->dwFlags = 0;
    return TRUE;
}
LONG WINAPI windows_10_22h2(OSVERSIONINFOW* v) {
    v->dwMajorVersion = 10;
    v->dwMinorVersion = 0;
    v->dwBuildNumber = 19045;
    return 0;
}
HRESULT WINAPI theme_accepted(HWND, LPCWSTR, LPCWSTR) {
    return S_OK;
}
BOOL WINAPI composition_accepted(HWND, WindowCompositionAttributeData*) {
    return TRUE;
}

// Per frame: how many painted colours belong only to the light palette, only to the dark one, or
// to neither. Panel fill 248 or 27; arc black or white, premultiplied, so (0,0,0,a) or (a,a,a,a).
// The fully transparent fringe belongs to both and is not counted.
struct PaletteCount {
    int light = 0, dark = 0, other = 0;
    void add(toolkit::Color32 c) {
        const bool grey = c.r == c.g && c.g == c.b;
        if (c.a == 0 && c.r == 0 && grey) return;
        if (grey && c.a == 255 && c.r == 248)
            ++light;
        else if (grey && c.a == 255 && c.r == 27)
            ++dark;
        else if (grey && c.r == 0)
            ++light;
        else if (grey && c.r == c.a)
            ++dark;
        else
            ++other;
    }
};
std::vector<PaletteCount> frames;

void count_palettes(const toolkit::Rgba&, const toolkit::Meshes& meshes, runner::PixelSize) {
    PaletteCount count;
    for (const toolkit::DrawCommand& cmd : meshes.commands) {
        if (cmd.kind == toolkit::DrawCommand::Kind::solid_rect) {
            count.add(cmd.solid.color);
            continue;
        }
        for (std::uint32_t i = 0; i < cmd.index_count; ++i)
            count.add(meshes.vertices[meshes.indices[cmd.first_index + i]].color);
    }
    frames.push_back(count);
}

TEST(ThemeSwitch, TheFrameAfterAChangingBroadcastIsWhollyInTheNewPalette) {
    frames.clear();
    system_dark = false;
    const ThemeCalls os{&dark_mode_query, &high_contrast_off, &windows_10_22h2, &theme_accepted,
                        &composition_accepted};
    ThemeFollower follower(os);
    follower.start(nullptr);

    runner::testing::FakeWindowLayer layer;
    layer.on_paint = &count_palettes;
    layer.window.info.system_theme = follower.system_theme();
    runner::AppFactory factory = [](const runner::CreationContext&) -> runner::AppResult {
        std::unique_ptr<runner::App> app = std::make_unique<view::MyApp>();
        return app;
    };
    runner::Runner runner(layer, "Velomire", runner::Settings{}, std::move(factory),
                          layer.services());

    // What the window procedure does with WM_SETTINGCHANGE.
    auto broadcast = [&] {
        if (follower.settings_changed(nullptr)) {
            layer.window.info.system_theme = follower.system_theme();
            runner.window_info_changed();
        }
    };
    auto next_frame = [&] {
        layer.advance(0.25);  // the arc moves on between frames
        ASSERT_TRUE(layer.turn(runner));
    };

    runner.resumed();
    next_frame();
    broadcast();  // nothing changed
    next_frame();
    const std::size_t light_frames = frames.size();
    system_dark = true;
    broadcast();
    next_frame();
    next_frame();
    system_dark = false;
    broadcast();
    next_frame();

    ASSERT_EQ(frames.size(), light_frames + 3);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bool dark = i >= light_frames && i < light_frames + 2;
        const PaletteCount& f = frames[i];
        EXPECT_EQ(f.other, 0) << "frame " << i;
        EXPECT_GT(dark ? f.dark : f.light, 0) << "frame " << i;
        EXPECT_EQ(dark ? f.light : f.dark, 0) << "frame " << i << " mixes the palettes";
    }
}

}  // namespace
}  // namespace win32
