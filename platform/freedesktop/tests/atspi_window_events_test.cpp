// What listeners are told about the window, in the order toolkits tell it.
#include "freedesktop/atspi_window_events.hpp"

#include <gtest/gtest.h>

namespace {

using freedesktop::AtspiEvent;
using freedesktop::WindowEvent;
using freedesktop::WindowFacts;
using Events = std::vector<WindowEvent>;

// The window's own event comes first and focus last. Deactivation runs the other way, from the
// focused state out to the window, and has no counterpart to the focus event.
const Events activated = {{AtspiEvent::window_activate, true},
                          {AtspiEvent::state_active, true},
                          {AtspiEvent::state_focused, true},
                          {AtspiEvent::focus, true}};
const Events deactivated = {{AtspiEvent::state_focused, false},
                            {AtspiEvent::state_active, false},
                            {AtspiEvent::window_deactivate, false}};

// Takes `a` by value, so the shared constants stay as they are.
Events joined(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(AtspiWindowEvents, TellWhatChangedInOrder) {
    // The fields are whether the window is active, whether it is showing, and its title. Each case
    // compares what was last told with what holds now.
    const WindowFacts idle{false, true, "Velomire"};
    const WindowFacts active{true, true, "Velomire"};
    const WindowFacts unmapped{false, false, "Velomire"};
    const WindowFacts retitled{true, true, "Other"};
    const Events shown = {{AtspiEvent::state_showing, true}, {AtspiEvent::state_visible, true}};
    const Events hidden = {{AtspiEvent::state_showing, false}, {AtspiEvent::state_visible, false}};
    const struct {
        const char* what;
        WindowFacts told, now;
        Events events;
    } cases[] = {
        {"nothing changed", active, active, {}},
        {"activated", idle, active, activated},
        {"deactivated", active, idle, deactivated},
        {"retitled", active, retitled, {{AtspiEvent::name_changed, false}}},
        // Mapped before it is activated; deactivated before it is unmapped.
        {"mapped and activated", unmapped, active, joined(shown, activated)},
        {"minimised while active", active, unmapped, joined(deactivated, hidden)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(freedesktop::window_events(c.told, c.now), c.events) << c.what;
}

// first_told gives the starting point for a new listener. Compared with the present facts it must
// differ in activation alone, so neither the title nor the showing state is announced, and an
// inactive window yields nothing.
TEST(AtspiWindowEvents, NewListenersHearOnlyTheActivation) {
    const WindowFacts active{true, true, "Velomire"};
    EXPECT_EQ(freedesktop::window_events(freedesktop::first_told(active), active), activated);
    const WindowFacts idle{false, false, "Velomire"};
    EXPECT_TRUE(freedesktop::window_events(freedesktop::first_told(idle), idle).empty());
}

TEST(AtspiWindowEvents, AClosingWindowIsDeactivatedThenDestroyed) {
    const Events destroyed = {{AtspiEvent::window_destroy, false}};
    // The window is still showing here, yet no showing or visible events are expected before its
    // destruction.
    EXPECT_EQ(freedesktop::closing_events({true, true, "Velomire"}),
              joined(deactivated, destroyed));
    // An inactive window has nothing to deactivate, so only the destruction is told.
    EXPECT_EQ(freedesktop::closing_events({false, true, "Velomire"}), destroyed);
}

}  // namespace
