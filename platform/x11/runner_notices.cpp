#include "x11/runner_notices.hpp"

namespace x11 {

// The runner reads the theme and the scale from the window at every frame, so a frame is all
// these need; a repaint request that no frame has served yet is always kept.
namespace {
void ask_for_frame(runner::EventHandler& handler) {
    handler.repaint_requested(toolkit::RepaintRequest{0.0, ~std::uint64_t{0} - 2});
}
}  // namespace

void notify_system_theme_changed(runner::EventHandler& handler, toolkit::Theme) {
    ask_for_frame(handler);
}

void notify_scale_factor_changed(runner::EventHandler& handler, double) {
    ask_for_frame(handler);
}

void notify_access_tree_requested(runner::EventHandler& handler) {
    ask_for_frame(handler);
}

void notify_access_action_requested(runner::EventHandler& handler,
                                    const toolkit::AccessActionRequest&) {
    ask_for_frame(handler);
}

}  // namespace x11
