#pragma once
// The window layer's notices to the runner beyond the seam's basic events: the system theme or
// the scale changed, an assistive client asked for the tree or for an action. One call each.
#include "runner/window_layer.hpp"
#include "toolkit/input.hpp"
#include "toolkit/style.hpp"

namespace x11 {

void notify_system_theme_changed(runner::EventHandler& handler, toolkit::Theme theme);
void notify_scale_factor_changed(runner::EventHandler& handler, double scale);
void notify_access_tree_requested(runner::EventHandler& handler);
void notify_access_action_requested(runner::EventHandler& handler,
                                    const toolkit::AccessActionRequest& request);

}  // namespace x11
