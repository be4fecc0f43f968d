// A window made by the real runner and window layer from one row of a table of settings, for the
// end-to-end tests to read back from the window system: settings_window CASE. The window is titled
// by the case and shows only the clear colour; closing it ends the program with status 0.
#include <cstdio>
#include <cstring>
#include <memory>

#include "runner/error.hpp"
#include "runner/run.hpp"
#include "runner/settings.hpp"

namespace {

class EmptyApp final : public runner::App {
  public:
    void update(toolkit::Context&, runner::AppFrame&) override {}
};

// 8 x 8, one colour, so a window system's copy of it is easy to recognise at any size.
runner::IconImage orange_icon() {
    runner::IconImage icon;
    icon.width = icon.height = 8;
    for (int i = 0; i < 64; ++i)
        icon.rgba.insert(icon.rgba.end(), {255, 128, 0, 255});
    return icon;
}

struct Case {
    const char* name;
    void (*set)(runner::Settings&);
};

const Case cases[] = {
    {"placed",
     [](runner::Settings& s) {
         s.window.position = runner::PixelPosition{120, 90};
         s.window.inner_size = runner::PixelSize{400, 300};
         s.window.min_inner_size = runner::PixelSize{200, 150};
         s.window.max_inner_size = runner::PixelSize{640, 480};
         s.window.minimize_button = false;
         s.window.close_button = false;
         s.window.drag_and_drop = false;
         s.window.app_id = "org.example.Placed";
         s.window.icon = orange_icon();
     }},
    {"bare",
     [](runner::Settings& s) {
         s.window.decorations = false;
         s.window.window_level = runner::WindowLevel::always_on_top;
         s.window.taskbar = false;
         s.window.resizable = false;
     }},
    {"quiet",
     [](runner::Settings& s) {
         s.window.active = false;
         s.window.window_level = runner::WindowLevel::always_on_bottom;
     }},
    {"maximised", [](runner::Settings& s) { s.window.maximized = true; }},
    {"fullscreen", [](runner::Settings& s) { s.window.fullscreen = true; }},
    {"centred",
     [](runner::Settings& s) {
         s.run.centered = true;
         s.window.inner_size = runner::PixelSize{600, 400};
     }},
    {"fitted",
     [](runner::Settings& s) {
         s.window.inner_size = runner::PixelSize{4000, 3000};  // larger than any test display
     }},
    {"hidden", [](runner::Settings& s) { s.window.visible = false; }},
};

}  // namespace

int main(int argc, char** argv) {
    const Case* chosen = nullptr;
    for (const Case& c : cases)
        if (argc == 2 && std::strcmp(argv[1], c.name) == 0) chosen = &c;
    if (!chosen) {
        std::fputs(
            "usage: settings_window placed|bare|quiet|maximised|fullscreen|centred|fitted|hidden\n",
            stderr);
        return 2;
    }
    runner::Settings settings;
    chosen->set(settings);
    const std::string title = std::string("Settings ") + chosen->name;
    const runner::RunResult result =
        runner::run(title, settings, [](const runner::CreationContext&) -> runner::AppResult {
            std::unique_ptr<runner::App> app = std::make_unique<EmptyApp>();
            return app;
        });
    if (result) return 0;
    runner::write_error_line(result.error());
    return 1;
}
