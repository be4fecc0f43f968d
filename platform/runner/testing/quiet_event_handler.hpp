#pragma once
// An event handler that does nothing: tests of a window layer derive from it and override only the
// events they record.
#include "runner/window_layer.hpp"

namespace runner::testing {

struct QuietEventHandler : EventHandler {
    void resumed() override {}
    void redraw_requested() override {}
    void resized(PixelSize) override {}
    void close_requested() override {}
    void destroyed() override {}
    void key(const toolkit::KeyEvent&) override {}
    void pointer_moved(std::optional<PixelPosition>) override {}
    void files_dropped(std::vector<std::string>) override {}
    void window_info_changed() override {}
    void access_tree_requested() override {}
    void access_action_requested(const toolkit::AccessActionRequest&) override {}
    void repaint_requested(const toolkit::RepaintRequest&) override {}
    std::optional<Clock::time_point> about_to_wait() override { return {}; }
    bool exit_requested() const override { return false; }
    void loop_exiting() override {}
};

}  // namespace runner::testing
