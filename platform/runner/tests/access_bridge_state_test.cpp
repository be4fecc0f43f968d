#include "runner/access_bridge_state.hpp"

#include <gtest/gtest.h>

namespace {

using runner::AccessBridgeState;
using Mode = AccessBridgeState::Mode;

enum class Event { client_asks, no_tree, same_tree, other_tree };
// What the bridge is told to do: ask the runner for trees, swap the placeholder for the first
// tree, announce a change, or nothing.
enum class Outcome { nothing, ask_runner, first, changed };

toolkit::AccessTree tree_with_focus(toolkit::NodeId focus) {
    toolkit::AccessTree tree;
    toolkit::reset_to_root(tree, 1.0f);
    tree.focus = focus;
    return tree;
}

AccessBridgeState in_mode(Mode mode) {
    AccessBridgeState state;
    if (mode == Mode::inactive) return state;
    state.client_asked();
    const toolkit::AccessTree first = tree_with_focus(1);
    if (mode == Mode::active) state.tree_arrived(&first, {});
    return state;
}

Outcome apply(AccessBridgeState& state, Event event) {
    const toolkit::AccessTree held = tree_with_focus(1), other = tree_with_focus(2);
    if (event == Event::client_asks)
        return state.client_asked() ? Outcome::ask_runner : Outcome::nothing;
    const toolkit::AccessTree* tree = event == Event::no_tree     ? nullptr
                                      : event == Event::same_tree ? &held
                                                                  : &other;
    switch (state.tree_arrived(tree, held)) {
        case AccessBridgeState::TreeNews::none:
            return Outcome::nothing;
        case AccessBridgeState::TreeNews::first:
            return Outcome::first;
        case AccessBridgeState::TreeNews::changed:
            return Outcome::changed;
    }
    return Outcome::nothing;
}

TEST(AccessBridgeState, Transitions) {
    struct Case {
        Mode from;
        Event event;
        Outcome outcome;
        Mode to;
    };
    const Case cases[] = {
        {Mode::inactive, Event::client_asks, Outcome::ask_runner, Mode::placeholder},
        // Trees built before any client asked (another bridge's, a stale frame) change nothing.
        {Mode::inactive, Event::other_tree, Outcome::nothing, Mode::inactive},
        {Mode::inactive, Event::no_tree, Outcome::nothing, Mode::inactive},
        // The runner is asked once, however many requests follow.
        {Mode::placeholder, Event::client_asks, Outcome::nothing, Mode::placeholder},
        {Mode::placeholder, Event::no_tree, Outcome::nothing, Mode::placeholder},
        // The first tree replaces the placeholder even when it equals what is held.
        {Mode::placeholder, Event::same_tree, Outcome::first, Mode::active},
        {Mode::active, Event::client_asks, Outcome::nothing, Mode::active},
        {Mode::active, Event::no_tree, Outcome::nothing, Mode::active},
        {Mode::active, Event::same_tree, Outcome::nothing, Mode::active},
        {Mode::active, Event::other_tree, Outcome::changed, Mode::active},
    };
    for (const Case& c : cases) {
        AccessBridgeState state = in_mode(c.from);
        ASSERT_EQ(state.mode(), c.from);
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(apply(state, c.event), c.outcome) << "row " << row;
        EXPECT_EQ(state.mode(), c.to) << "row " << row;
    }
}

}  // namespace
