/*
 * Turns the registry's replies and signals into a bit mask of the events worth sending. Each
 * registered name is folded to a lower-case, dash-free key, compared with event_names part by
 * part, and stored with the bits it covers; the mask is the union of those bits. set_registry()
 * has to name the registry first, since take_signal() refuses signals while that name is empty.
 * Changes to the list go through add() or remove() and then recount(), because neither of the two
 * touches the mask itself.
 */
#include "freedesktop/atspi_listeners.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runner/limits.hpp"

namespace freedesktop {

namespace {

constexpr const char* registry_interface = "org.a11y.atspi.Registry";
constexpr const char* registry_path = "/org/a11y/atspi/registry";
// A D-Bus name is at most 255 bytes.
constexpr std::size_t max_bus_name_bytes = 255;

// Names are held already folded, lower case and without dashes, because key_covers() compares them
// byte for byte with a folded key.
struct EventName {
    const char* category;
    const char* name;
    const char* detail;
};

// Indexed by AtspiEvent, spelt as listener_key() spells a listener's.
constexpr EventName event_names[] = {
    {"window", "activate", ""},
    {"window", "deactivate", ""},
    {"window", "destroy", ""},
    {"object", "statechanged", "active"},
    {"object", "statechanged", "focused"},
    {"object", "statechanged", "showing"},
    {"object", "statechanged", "visible"},
    {"focus", "focus", ""},
    {"object", "propertychange", "accessiblename"},
    {"object", "childrenchanged", "add"},
    {"object", "childrenchanged", "remove"},
    {"object", "boundschanged", ""},
};
// The rows and the AtspiEvent enumerators must keep the same order and number, as an event's value
// is both its row and its bit. With 12 rows the bits run from 0 to 11, well inside the 32-bit
// mask.
constexpr std::size_t event_count = sizeof event_names / sizeof event_names[0];

// "Object:StateChanged:Active" and "object:state-changed:active" alike.
std::string listener_key(std::string_view event) {
    std::string key;
    key.reserve(event.size());
    for (const char c : event) {
        if (c == '-') continue;
        key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
}

// The next ':'-separated part of `rest`, taken off it.
std::string_view next_part(std::string_view& rest) {
    const std::size_t colon = rest.find(':');
    // Without a colon, find() gives npos, so substr() takes the whole rest and the next call
    // yields an empty part.
    const std::string_view part = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    return part;
}

bool key_covers(std::string_view key, const EventName& event) {
    // An empty part, or one not given, stands for any.
    const auto matches = [](std::string_view part, const char* ours) {
        return part.empty() || part == ours;
    };
    // After two parts are taken off, key holds the detail. "object:statechanged:" leaves it empty
    // and so covers rows 3 to 6, a mask of 120, while "focus:" covers row 7 alone.
    const std::string_view category = next_part(key);
    const std::string_view name = next_part(key);
    return matches(category, event.category) && matches(name, event.name) &&
           matches(key, event.detail);
}

bool usable(const char* bus, const char* event) {
    return bus && event && std::strlen(bus) <= max_bus_name_bytes &&
           std::strlen(event) <= runner::limits::max_event_name_bytes;
}

}  // namespace

bool listener_covers(std::string_view listener, AtspiEvent event) {
    return key_covers(listener_key(listener), event_names[static_cast<std::size_t>(event)]);
}

bool AtspiListeners::set_registry(std::string_view unique_name) {
    if (unique_name == registry_) return false;
    registry_ = std::string(unique_name);
    clear();
    return true;
}

bool AtspiListeners::take_list(sd_bus_message* reply) {
    clear();
    if (sd_bus_message_enter_container(reply, 'a', "(ss)") < 0) return false;
    for (;;) {
        const char* bus = nullptr;
        const char* event = nullptr;
        const int r = sd_bus_message_read(reply, "(ss)", &bus, &event);
        if (r == 0) break;  // the end of the list
        if (r < 0) {
            clear();
            return false;
        }
        // Tested after a successful read, so exactly max_list_entries stored listeners fit and a
        // further entry saturates the list.
        if (listeners_.size() >= runner::limits::max_list_entries) {
            saturated_ = true;
            break;
        }
        if (usable(bus, event)) add(bus, event);
    }
    recount();
    return true;
}

bool AtspiListeners::take_signal(sd_bus_message* signal) {
    const char* sender = sd_bus_message_get_sender(signal);
    if (registry_.empty() || !sender || registry_ != sender) return false;
    const char* path = sd_bus_message_get_path(signal);
    if (!path || std::strcmp(path, registry_path) != 0) return false;
    const bool registered =
        sd_bus_message_is_signal(signal, registry_interface, "EventListenerRegistered") > 0;
    const bool deregistered =
        !registered &&
        sd_bus_message_is_signal(signal, registry_interface, "EventListenerDeregistered") > 0;
    if (!registered && !deregistered) return false;
    // Two strings, then whatever this registry's version adds (the properties asked for).
    const char* bus = nullptr;
    const char* event = nullptr;
    if (sd_bus_message_read(signal, "ss", &bus, &event) < 0 || !usable(bus, event)) return false;
    if (saturated_) return true;  // the count is lost until the registry changes
    if (registered) {
        if (listeners_.size() >= runner::limits::max_list_entries) {
            saturated_ = true;
        } else {
            add(bus, event);
        }
    } else {
        remove(bus, event);
    }
    recount();
    return true;
}

bool AtspiListeners::wants(AtspiEvent event) const {
    return (wanted_ >> static_cast<unsigned>(event)) & 1u;
}

void AtspiListeners::add(std::string_view bus, std::string_view event) {
    Listener l{std::string(bus), listener_key(event), 0};
    for (std::size_t e = 0; e < event_count; ++e)
        if (key_covers(l.event, event_names[e])) l.covers |= 1u << e;
    listeners_.push_back(std::move(l));
}

void AtspiListeners::remove(std::string_view bus, std::string_view event) {
    // An empty event name: the listener's client left, and all of its listeners with it.
    if (event.empty()) {
        std::erase_if(listeners_, [&](const Listener& l) { return l.bus == bus; });
        return;
    }
    const std::string key = listener_key(event);
    // One deregistration removes a single match, so a client that registered the same event twice
    // stays listed until it deregisters twice.
    const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                 [&](const Listener& l) { return l.bus == bus && l.event == key; });
    if (it != listeners_.end()) listeners_.erase(it);
}

void AtspiListeners::clear() {
    listeners_.clear();
    saturated_ = false;
    wanted_ = 0;
}

void AtspiListeners::recount() {
    if (saturated_) {
        // (1 << 12) - 1 is 4095, one set bit for each event.
        wanted_ = (1u << event_count) - 1;
        return;
    }
    // Rebuilt from all listeners rather than cleared bit by bit, since another listener may still
    // cover an event that a removed one did.
    wanted_ = 0;
    for (const Listener& l : listeners_)
        wanted_ |= l.covers;
}

}  // namespace freedesktop
