#pragma once
// Who listens for the bridge's events, as the AT-SPI registry tells it: the list it answers to
// GetRegisteredEvents, then its EventListenerRegistered / EventListenerDeregistered signals. A
// screen reader asks for an application by listening, so the bridge emits an event only while
// someone listens for it, and nothing at all while no one does.
//
// Only the registry's unique name speaks for the registry; a new one (the registry restarted)
// knows none of the old listeners. The list is bounded: past runner::limits::max_list_entries
// listeners it is taken as "everyone listens for everything" until the registry changes, so a
// flood can make the bridge emit what nobody wants, never miss what someone does.
#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace freedesktop {

// The events the bridge emits.
enum class AtspiEvent : unsigned char {
    window_activate,
    window_deactivate,
    window_destroy,
    state_active,
    state_focused,
    state_showing,
    state_visible,
    focus,
    name_changed,
    children_added,
    children_removed,
    bounds_changed,
};

// Whether a listener's event name ("object:state-changed:", "Window:Activate", "focus:") covers
// `event`: each of category, name and detail, when given, must match; case and dashes do not
// count, as clients register either spelling.
bool listener_covers(std::string_view listener, AtspiEvent event);

class AtspiListeners {
  public:
    // The registry's unique name (empty: there is none). A different one forgets every listener;
    // returns whether it was different.
    bool set_registry(std::string_view unique_name);
    const std::string& registry() const { return registry_; }

    // The answer to GetRegisteredEvents, a(ss), replacing what is known. False, with nothing
    // known, for a body of another shape.
    bool take_list(sd_bus_message* reply);
    // A signal that reached the bridge: counted only when it is the registry's
    // EventListenerRegistered or EventListenerDeregistered from its unique name with a body
    // starting with two strings (bus name, event). Returns whether it counted.
    bool take_signal(sd_bus_message* signal);

    bool wants(AtspiEvent event) const;
    // Whether someone listens for at least one of the events.
    bool anyone() const { return wanted_ != 0; }
    // One bit per AtspiEvent someone listens for.
    std::uint32_t wanted() const { return wanted_; }
    std::size_t size() const { return listeners_.size(); }
    bool saturated() const { return saturated_; }

  private:
    void add(std::string_view bus, std::string_view event);
    void remove(std::string_view bus, std::string_view event);
    void clear();
    void recount();

    struct Listener {
        std::string bus;
        std::string event;         // lower case, without dashes
        std::uint32_t covers = 0;  // one bit per AtspiEvent it covers
    };
    std::vector<Listener> listeners_;
    std::string registry_;
    bool saturated_ = false;
    std::uint32_t wanted_ = 0;  // one bit per AtspiEvent
};

}  // namespace freedesktop
