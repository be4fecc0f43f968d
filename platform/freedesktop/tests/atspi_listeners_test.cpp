// Who listens, from the registry's list and signals as the registry sends them, and as a stranger,
// a restarted registry or a broken sender might.
#include "freedesktop/atspi_listeners.hpp"

#include <gtest/gtest.h>

#include <string>

#include "freedesktop/testing/offline_bus.hpp"
#include "runner/limits.hpp"

namespace {

using freedesktop::AtspiEvent;
using freedesktop::AtspiListeners;

// The unique bus name the fixture takes for the registry's; signals from another sender are
// expected to be refused.
constexpr const char* registry = ":1.2";
constexpr const char* path = "/org/a11y/atspi/registry";
constexpr const char* interface = "org.a11y.atspi.Registry";

// A listener's name matches whatever its case, and with or without hyphens, so "StateChanged"
// equals "state-changed". Parts left out at the end act as wildcards: "object:" covers
// bounds_changed but not window_activate, and the empty name covers everything.
TEST(AtspiListeners, EventNamesCoverOursBySpellingAndWildcards) {
    const struct {
        const char* listener;
        AtspiEvent event;
        bool covers;
    } cases[] = {
        {"window:activate", AtspiEvent::window_activate, true},
        {"Window:Activate", AtspiEvent::window_activate, true},  // as pyatspi registers it
        {"window:", AtspiEvent::window_destroy, true},
        {"window:activate", AtspiEvent::window_deactivate, false},
        {"Object:StateChanged:Active", AtspiEvent::state_active, true},
        {"object:state-changed:focused", AtspiEvent::state_active, false},
        {"object:state-changed:", AtspiEvent::state_showing, true},
        {"object:state-changed", AtspiEvent::state_visible, true},
        {"object:", AtspiEvent::bounds_changed, true},
        {"object:", AtspiEvent::window_activate, false},
        {"Focus:", AtspiEvent::focus, true},
        {"object:property-change:accessible-name", AtspiEvent::name_changed, true},
        {"object:property-change:accessible-description", AtspiEvent::name_changed, false},
        {"object:children-changed:add", AtspiEvent::children_removed, false},
        {"", AtspiEvent::children_added, true},
        {"mouse:abs", AtspiEvent::focus, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(freedesktop::listener_covers(c.listener, c.event), c.covers)
            << c.listener << " / " << static_cast<int>(c.event);
}

// Starts each test with no listeners and a known registry. The helpers build a message on the
// offline bus, seal it and hand it to take_signal or take_list. They return that call's answer, or
// false if the message could not be built.
class Listeners : public ::testing::Test {
  protected:
    Listeners() { listeners.set_registry(registry); }

    // A registry signal with the body "ssas" that registries send (or `body`).
    bool signal(const char* member, const char* bus_name, const char* event,
                const char* sender = registry, const char* at = path) {
        // The 0 is the length of the "as" array, so no strings follow it.
        return take(member, sender, at, [&](sd_bus_message* m) {
            return sd_bus_message_append(m, "ssas", bus_name, event, 0);
        });
    }
    // `body` appends the arguments and returns sd-bus's result; a negative one keeps the message
    // from being sealed and delivered.
    template <class Body>
    bool take(const char* member, const char* sender, const char* at, Body body) {
        sd_bus_message* m = bus.new_signal(at, interface, member, sender);
        bool taken = false;
        // sd-bus reads only sealed messages, so sealing has to come between appending and
        // take_signal.
        if (m && body(m) >= 0 && freedesktop::testing::OfflineBus::seal(m))
            taken = listeners.take_signal(m);
        // Accepts null, so this one exit also serves a message that was never created.
        sd_bus_message_unref(m);
        return taken;
    }
    bool registered(const char* bus_name, const char* event) {
        return signal("EventListenerRegistered", bus_name, event);
    }
    bool deregistered(const char* bus_name, const char* event) {
        return signal("EventListenerDeregistered", bus_name, event);
    }
    // The answer to GetRegisteredEvents with `count` listeners of `event`.
    bool list(std::size_t count, const char* event) {
        // A signal with default path and member carries the list, because take_list is tested on
        // the body alone.
        sd_bus_message* m = bus.new_signal();
        // The array is opened by hand because its length is known only at run time.
        bool ok = m && sd_bus_message_open_container(m, 'a', "(ss)") >= 0;
        for (std::size_t i = 0; ok && i < count; ++i)
            ok = sd_bus_message_append(m, "(ss)", ":1.7", event) >= 0;
        ok = ok && sd_bus_message_close_container(m) >= 0 &&
             freedesktop::testing::OfflineBus::seal(m) && listeners.take_list(m);
        sd_bus_message_unref(m);
        return ok;
    }

    freedesktop::testing::OfflineBus bus;
    AtspiListeners listeners;
};

// Registrations are counted, not merely noted: two from one client need two removals before
// wants() turns false.
TEST_F(Listeners, FollowRegistrationsUntilTheLastListenerGoes) {
    EXPECT_FALSE(listeners.anyone());
    ASSERT_TRUE(registered(":1.7", "Window:Activate"));
    EXPECT_TRUE(listeners.wants(AtspiEvent::window_activate));
    EXPECT_FALSE(listeners.wants(AtspiEvent::state_active));
    // The same listener twice (two callbacks of one client) goes one at a time.
    ASSERT_TRUE(registered(":1.7", "window:activate"));
    // Spelled unlike the registration just before it, yet it takes away one of the two, so the
    // count goes 2, 1, 0 whichever spelling comes first.
    ASSERT_TRUE(deregistered(":1.7", "Window:Activate"));
    EXPECT_TRUE(listeners.wants(AtspiEvent::window_activate));
    ASSERT_TRUE(deregistered(":1.7", "window:activate"));
    EXPECT_FALSE(listeners.anyone());
    // A listener for nothing we emit asks for nothing.
    ASSERT_TRUE(registered(":1.7", "mouse:button"));
    // The signal was accepted all the same: the result of take_signal says that it was understood,
    // not that it concerns an event of ours.
    EXPECT_FALSE(listeners.anyone());
}

TEST_F(Listeners, AClientThatLeavesTakesAllItsListeners) {
    ASSERT_TRUE(registered(":1.7", "object:state-changed:"));
    ASSERT_TRUE(registered(":1.7", "focus:"));
    // A second client, to show that the removal below goes by bus name and leaves others alone.
    ASSERT_TRUE(registered(":1.8", "window:"));
    // The registry says so with an empty event name.
    ASSERT_TRUE(deregistered(":1.7", ""));
    EXPECT_FALSE(listeners.wants(AtspiEvent::state_active));
    EXPECT_FALSE(listeners.wants(AtspiEvent::focus));
    EXPECT_TRUE(listeners.wants(AtspiEvent::window_activate));
}

TEST_F(Listeners, OnlyTheRegistrysOwnWellFormedSignalsCount) {
    const auto two_strings = [](sd_bus_message* m) {
        return sd_bus_message_append(m, "ss", ":1.7", "window:");
    };
    EXPECT_TRUE(take("EventListenerRegistered", registry, path, two_strings)) << "older body";
    // Clears the listener just accepted, so that the checks at the end see only what the refused
    // signals might have left.
    ASSERT_TRUE(deregistered(":1.7", ""));

    // Each of these four differs from a good signal in one respect: sender, missing sender, path,
    // member.
    EXPECT_FALSE(signal("EventListenerRegistered", ":1.7", "window:", ":1.66")) << "a stranger";
    EXPECT_FALSE(signal("EventListenerRegistered", ":1.7", "window:", nullptr)) << "no sender";
    EXPECT_FALSE(signal("EventListenerRegistered", ":1.7", "window:", registry, "/elsewhere"));
    EXPECT_FALSE(signal("SomethingElse", ":1.7", "window:"));
    const std::string huge(runner::limits::max_event_name_bytes + 1, 'w');
    EXPECT_FALSE(registered(":1.7", huge.c_str())) << "an event name past the limit";
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers, which lets the table hold
        // them.
        int (*append)(sd_bus_message*);
    } malformed[] = {
        {"empty", [](sd_bus_message*) { return 0; }},
        {"one string", [](sd_bus_message* m) { return sd_bus_message_append(m, "s", ":1.7"); }},
        {"a number", [](sd_bus_message* m) { return sd_bus_message_append(m, "i", 7); }},
        {"string and number",
         [](sd_bus_message* m) { return sd_bus_message_append(m, "si", ":1.7", 7); }},
        {"a struct", [](sd_bus_message* m) { return sd_bus_message_append(m, "(ss)", "a", "b"); }},
    };
    for (const auto& body : malformed)
        EXPECT_FALSE(take("EventListenerRegistered", registry, path, body.append)) << body.what;
    // A refused body must leave no entry behind, even where its first string could be read.
    EXPECT_FALSE(listeners.anyone());
    EXPECT_EQ(listeners.size(), 0u);
}

TEST_F(Listeners, ARestartedRegistryKnowsNoneOfTheOldListeners) {
    ASSERT_TRUE(list(2, "object:state-changed:active"));
    EXPECT_TRUE(listeners.wants(AtspiEvent::state_active));
    // True means that the name differs from the one before; the old registry's listeners are
    // dropped with it.
    EXPECT_TRUE(listeners.set_registry(":1.9"));
    EXPECT_FALSE(listeners.anyone());
    EXPECT_FALSE(registered(":1.7", "window:")) << "the old registry's name";
    EXPECT_FALSE(listeners.set_registry(":1.9")) << "the same registry again changes nothing";
    ASSERT_TRUE(list(1, "window:activate"));
    EXPECT_TRUE(listeners.wants(AtspiEvent::window_activate));
    // The registry went away: nobody listens until the next one says so.
    EXPECT_TRUE(listeners.set_registry(""));
    EXPECT_FALSE(listeners.anyone());
    // With no registry known, even the name that was once valid is refused.
    EXPECT_FALSE(registered(":1.7", "window:"));
}

TEST_F(Listeners, TheListReplacesWhatWasKnownAndAMalformedOneLeavesNothing) {
    ASSERT_TRUE(registered(":1.7", "window:"));
    ASSERT_TRUE(list(1, "focus:"));
    // The window listener came by signal and is not in the list, so the list has removed it.
    EXPECT_FALSE(listeners.wants(AtspiEvent::window_activate));
    EXPECT_TRUE(listeners.wants(AtspiEvent::focus));
    sd_bus_message* m = bus.new_signal();
    ASSERT_NE(m, nullptr);
    // An array of structs as expected, but with a number in place of the event name. The leading 1
    // is the array's length.
    ASSERT_GE(sd_bus_message_append(m, "a(su)", 1, ":1.7", 5u), 0);
    ASSERT_TRUE(freedesktop::testing::OfflineBus::seal(m));
    EXPECT_FALSE(listeners.take_list(m));
    sd_bus_message_unref(m);
    // The focus listener from the earlier good list is gone too: a list that fails does not fall
    // back to the previous state.
    EXPECT_FALSE(listeners.anyone());
}

TEST_F(Listeners, ThousandsOfListenersCountAsEveryoneListeningUntilTheRegistryChanges) {
    // From the list ...
    ASSERT_TRUE(list(5000, "mouse:abs"));
    EXPECT_TRUE(listeners.saturated());
    EXPECT_LE(listeners.size(), runner::limits::max_list_entries);
    EXPECT_TRUE(listeners.wants(AtspiEvent::window_activate));
    // Removing the client cannot end saturation, since listeners beyond the limit were not kept
    // and may belong to others.
    EXPECT_TRUE(deregistered(":1.7", ""));
    EXPECT_TRUE(listeners.wants(AtspiEvent::window_activate)) << "the count was lost";
    // ... or one signal at a time.
    listeners.set_registry(":1.9");
    listeners.set_registry(registry);
    // `<=` sends one signal more than the limit, and that last one must still be accepted.
    for (std::size_t i = 0; i <= runner::limits::max_list_entries; ++i)
        ASSERT_TRUE(registered(":1.7", "mouse:abs"));
    EXPECT_TRUE(listeners.saturated());
    EXPECT_LE(listeners.size(), runner::limits::max_list_entries);
    listeners.set_registry(":1.9");
    EXPECT_FALSE(listeners.saturated());
    EXPECT_FALSE(listeners.anyone());
}

}  // namespace
