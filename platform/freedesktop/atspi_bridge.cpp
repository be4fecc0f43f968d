#include "freedesktop/atspi_bridge.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "freedesktop/atspi_objects.hpp"
#include "freedesktop/atspi_roles.hpp"
#include "freedesktop/bus_address.hpp"

namespace freedesktop {

namespace {

// How long the bus launcher may take to start and answer with the address, and the registry
// to start and answer Socket.Embed: seconds on a loaded machine.
constexpr std::uint64_t address_patience_usec = 10'000'000;
constexpr std::uint64_t embed_patience_usec = 10'000'000;
// Socket.Embed calls to one registry, at most: one that keeps failing is not asked forever.
constexpr int max_embed_tries = 3;
// How long a closing window waits for its last events to leave, at most.
constexpr std::chrono::milliseconds closing_patience{50};

constexpr const char* registry_name = "org.a11y.atspi.Registry";
constexpr const char* registry_path = "/org/a11y/atspi/registry";

}  // namespace

AtspiBridge::AtspiBridge(AtspiHost& host, std::string app_name, std::string address_hint,
                         DbusConnection* session)
    : host_(host), app_name_(std::move(app_name)) {
    // Where the accessibility bus is, in the order clients look for it too.
    if (const char* env = std::getenv("AT_SPI_BUS_ADDRESS"); env && *env) {
        connect(env);
        return;
    }
    if (!address_hint.empty()) {
        connect(address_hint);
        return;
    }
    if (session) {
        // Asked without waiting, and given longer than other calls: the bus launcher may have
        // to be started first, which takes seconds on a loaded machine.
        sd_bus_message* call = nullptr;
        if (sd_bus_message_new_method_call(session->bus(), &call, "org.a11y.Bus", "/org/a11y/bus",
                                           "org.a11y.Bus", "GetAddress") >= 0)
            sd_bus_call_async(session->bus(), &address_call_, call, &AtspiBridge::on_address, this,
                              address_patience_usec);
        sd_bus_message_unref(call);
    }
}

AtspiBridge::~AtspiBridge() {
    // The window closes: listeners hear it as they would from a toolkit, if the bus takes it
    // at once.
    if (told_ && connection()) {
        for (const WindowEvent& e : closing_events(*told_))
            emit(e, *told_);
        bus_->flush(runner::Clock::now() + closing_patience);
    }
    address_call_ = sd_bus_slot_unref(address_call_);
    embed_call_ = sd_bus_slot_unref(embed_call_);
    registry_signals_ = sd_bus_slot_unref(registry_signals_);
    registry_owner_ = sd_bus_slot_unref(registry_owner_);
    list_call_ = sd_bus_slot_unref(list_call_);
    bus_.reset();
}

int AtspiBridge::on_address(sd_bus_message* reply, void* user, sd_bus_error*) {
    auto& self = *static_cast<AtspiBridge*>(user);
    const char* address = nullptr;
    if (!sd_bus_message_is_method_error(reply, nullptr) &&
        sd_bus_message_read(reply, "s", &address) >= 0 && address && *address)
        self.connect(address);
    return 0;
}

void AtspiBridge::connect(const std::string& address) {
    // Whoever set the address may be a stranger: a transport that runs a program or leaves the
    // machine means no accessibility, silently, and the program runs on.
    if (!is_local_bus_address(address)) return;
    bus_ = DbusConnection::open_address(address);
    if (!bus_) return;
    if (!export_objects(*this, bus_->bus())) bus_.reset();
}

DbusConnection* AtspiBridge::connection() const {
    return bus_ && bus_->open() ? bus_.get() : nullptr;
}

void AtspiBridge::process(runner::Clock::time_point deadline) {
    if (!bus_) return;
    if (!embed_sent_ && bus_->ready()) embed();
    bus_->process(deadline);
    // A listener for our events asks for the application as much as a call does.
    if (listeners_.anyone() && state_.client_asked()) tree_request_pending_ = true;
    if (tree_request_pending_) {
        tree_request_pending_ = false;
        if (runner::EventHandler* handler = host_.event_handler()) handler->access_tree_requested();
    }
    if (!bus_ || !bus_->open()) {
        // The bus went away: stay quiet from now on; the program runs on without it.
        embed_call_ = sd_bus_slot_unref(embed_call_);
        registry_signals_ = sd_bus_slot_unref(registry_signals_);
        registry_owner_ = sd_bus_slot_unref(registry_owner_);
        list_call_ = sd_bus_slot_unref(list_call_);
        told_.reset();
        bus_.reset();
        return;
    }
    if (!embed_sent_ && bus_->ready()) embed();
    announce();
}

void AtspiBridge::embed() {
    if (!embed_sent_) watch_registry();
    embed_sent_ = true;
    const char* name = unique_name();
    if (!name) return;
    embed_call_ = sd_bus_slot_unref(embed_call_);
    ++embed_tries_;
    // To the well-known name: this starts the registry if it is not running yet.
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus_->bus(), &call, registry_name, atspi::root_path,
                                       "org.a11y.atspi.Socket", "Embed") >= 0 &&
        sd_bus_message_append(call, "(so)", name, atspi::root_path) >= 0)
        sd_bus_call_async(bus_->bus(), &embed_call_, call, &AtspiBridge::on_embedded, this,
                          embed_patience_usec);
    sd_bus_message_unref(call);
}

void AtspiBridge::watch_registry() {
    // Matched without a sender (sd-bus cannot resolve a well-known one locally): each signal's
    // sender is checked against the registry's unique name instead.
    sd_bus* bus = bus_->bus();
    sd_bus_match_signal_async(bus, &registry_signals_, nullptr, registry_path,
                              "org.a11y.atspi.Registry", nullptr, &AtspiBridge::on_registry_signal,
                              nullptr, this);
    // A registry that restarts knows none of the old listeners, nor us.
    sd_bus_add_match_async(bus, &registry_owner_,
                           "type='signal',sender='org.freedesktop.DBus',"
                           "path='/org/freedesktop/DBus',interface='org.freedesktop.DBus',"
                           "member='NameOwnerChanged',arg0='org.a11y.atspi.Registry'",
                           &AtspiBridge::on_registry_owner, nullptr, this);
}

void AtspiBridge::registry_is(std::string_view unique_name) {
    if (!listeners_.set_registry(unique_name)) return;
    list_call_ = sd_bus_slot_unref(list_call_);
    embed_tries_ = 0;
    if (unique_name.empty() || !connection()) return;
    // Sent after the signal match, so every change after the list's answer reaches us.
    const std::string destination(unique_name);
    sd_bus_call_method_async(bus_->bus(), &list_call_, destination.c_str(), registry_path,
                             "org.a11y.atspi.Registry", "GetRegisteredEvents",
                             &AtspiBridge::on_listed, this, "");
    // A registry that does not know us (a restart, or one that came after our Embed failed):
    // join it; one that is answering our Embed already needs nothing.
    if (embedded_with_ != unique_name && !embed_call_) {
        embedded_with_.clear();
        embed();
    }
}

int AtspiBridge::on_registry_signal(sd_bus_message* signal, void* user, sd_bus_error*) {
    static_cast<AtspiBridge*>(user)->listeners_.take_signal(signal);
    return 0;
}

int AtspiBridge::on_registry_owner(sd_bus_message* signal, void* user, sd_bus_error*) {
    auto& self = *static_cast<AtspiBridge*>(user);
    const char* sender = sd_bus_message_get_sender(signal);
    if (!sender || std::strcmp(sender, "org.freedesktop.DBus") != 0) return 0;
    const char* name = nullptr;
    const char* old_owner = nullptr;
    const char* new_owner = nullptr;
    if (sd_bus_message_read(signal, "sss", &name, &old_owner, &new_owner) < 0 || !name ||
        std::strcmp(name, registry_name) != 0 || !new_owner)
        return 0;
    self.registry_is(new_owner);
    return 0;
}

int AtspiBridge::on_listed(sd_bus_message* reply, void* user, sd_bus_error*) {
    auto& self = *static_cast<AtspiBridge*>(user);
    self.list_call_ = sd_bus_slot_unref(self.list_call_);
    if (!sd_bus_message_is_method_error(reply, nullptr)) self.listeners_.take_list(reply);
    return 0;
}

int AtspiBridge::on_embedded(sd_bus_message* reply, void* user, sd_bus_error*) {
    auto& self = *static_cast<AtspiBridge*>(user);
    self.embed_call_ = sd_bus_slot_unref(self.embed_call_);
    if (sd_bus_message_is_method_error(reply, nullptr)) {
        // The registry took longer to start than we waited (it may have appeared meanwhile, its
        // arrival passed over while the call was out): ask the one there is, a few times.
        if (!self.listeners_.registry().empty() && self.embed_tries_ < max_embed_tries)
            self.embed();
        return 0;
    }
    if (const char* sender = sd_bus_message_get_sender(reply)) {
        self.embedded_with_ = sender;
        self.registry_is(sender);
    }
    const char* name = nullptr;
    const char* path = nullptr;
    if (sd_bus_message_read(reply, "(so)", &name, &path) >= 0 && name && path) {
        self.desktop_name_ = name;
        self.desktop_path_ = path;
    }
    return 0;
}

const char* AtspiBridge::unique_name() const {
    const char* name = nullptr;
    if (!bus_ || !bus_->ready() || sd_bus_get_unique_name(bus_->bus(), &name) < 0) return nullptr;
    return name;
}

void AtspiBridge::saw_request(sd_bus_message* message) {
    if (state_.mode() != runner::AccessBridgeState::Mode::inactive) return;
    // The registry's own handshake (setting our Id) is no client asking for the tree.
    const char* sender = sd_bus_message_get_sender(message);
    if (sender && !listeners_.registry().empty() && listeners_.registry() == sender) return;
    if (sd_bus_message_is_method_call(message, "org.freedesktop.DBus.Properties", "Set")) return;
    // Answered with the placeholder now; the runner hears of it once the bus has been dealt
    // with, so that no frame is drawn from inside a D-Bus callback.
    if (state_.client_asked()) tree_request_pending_ = true;
}

void AtspiBridge::update(const toolkit::AccessTree* tree) {
    if (state_.tree_arrived(tree, tree_) == runner::AccessBridgeState::TreeNews::none) return;
    // The first tree is announced against the placeholder's empty tree: every node is new.
    emit_changes(*tree);
    tree_ = *tree;
    announce();
}

WindowFacts AtspiBridge::window_facts() const {
    const runner::WindowInfo info = host_.window_info();
    return WindowFacts{info.focused, !info.minimized, host_.window_title()};
}

void AtspiBridge::announce() {
    if (!connection() || !listeners_.anyone()) {
        told_.reset();  // whoever listens next starts afresh
        told_events_ = 0;
        return;
    }
    // The tree first, so that a listener that looks at once finds it.
    if (state_.mode() != runner::AccessBridgeState::Mode::active) return;
    // Listeners of a kind that nobody listened for when the window was last told of (a screen
    // reader registers its listeners one by one) hear the window's activation too, once.
    const std::uint32_t gained = listeners_.wanted() & ~told_events_;
    if (told_ && !window_changed_ && !gained) return;
    window_changed_ = false;
    // The title is read from the window: once per change, not per loop turn.
    const WindowFacts now = window_facts();
    if (told_ && gained) {
        for (const WindowEvent& e : window_events(first_told(*told_), *told_))
            if ((gained >> static_cast<unsigned>(e.event)) & 1u) emit(e, *told_);
    }
    const WindowFacts before = told_ ? *told_ : first_told(now);
    for (const WindowEvent& e : window_events(before, now))
        emit(e, now);
    told_ = now;
    told_events_ = listeners_.wanted();
}

void AtspiBridge::emit(const WindowEvent& event, const WindowFacts& facts) {
    if (!listeners_.wants(event.event)) return;
    sd_bus* bus = bus_->bus();
    const std::string frame = path_of(toolkit::root_node_id);
    const int set = event.set ? 1 : 0;
    // Every event has the body (siiva{sv}): detail, two numbers, a value, and properties that
    // clients may cache (none here: they ask).
    const auto window = [&](const char* member) {
        sd_bus_emit_signal(bus, frame.c_str(), "org.a11y.atspi.Event.Window", member, "siiva{sv}",
                           "", 0, 0, "s", "", 0);
    };
    const auto state = [&](const char* which) {
        sd_bus_emit_signal(bus, frame.c_str(), "org.a11y.atspi.Event.Object", "StateChanged",
                           "siiva{sv}", which, set, 0, "i", 0, 0);
    };
    switch (event.event) {
        case AtspiEvent::window_activate:
            return window("Activate");
        case AtspiEvent::window_deactivate:
            return window("Deactivate");
        case AtspiEvent::window_destroy:
            return window("Destroy");
        case AtspiEvent::state_active:
            return state("active");
        case AtspiEvent::state_focused:
            return state("focused");
        case AtspiEvent::state_showing:
            return state("showing");
        case AtspiEvent::state_visible:
            return state("visible");
        case AtspiEvent::focus:
            sd_bus_emit_signal(bus, frame.c_str(), "org.a11y.atspi.Event.Focus", "Focus",
                               "siiva{sv}", "", 0, 0, "i", 0, 0);
            return;
        case AtspiEvent::name_changed:
            sd_bus_emit_signal(bus, frame.c_str(), "org.a11y.atspi.Event.Object", "PropertyChange",
                               "siiva{sv}", "accessible-name", 0, 0, "s", facts.name.c_str(), 0);
            return;
        case AtspiEvent::children_added:
        case AtspiEvent::children_removed:
        case AtspiEvent::bounds_changed:
            return;  // the tree's, not the window's (emit_changes)
    }
}

void AtspiBridge::emit_changes(const toolkit::AccessTree& next) {
    if (!connection()) return;
    sd_bus* bus = bus_->bus();
    const char* name = unique_name();
    if (!name) return;
    const auto children_changed = [&](const toolkit::AccessNode& child, const char* what,
                                      int index) {
        if (!listeners_.wants(std::strcmp(what, "add") == 0 ? AtspiEvent::children_added
                                                            : AtspiEvent::children_removed))
            return;
        const std::string parent =
            child.parent == next.root ? path_of(toolkit::root_node_id) : path_of(child.parent);
        sd_bus_emit_signal(bus, parent.c_str(), "org.a11y.atspi.Event.Object", "ChildrenChanged",
                           "siiva{sv}", what, index, 0, "(so)", name, path_of(child.id).c_str(), 0);
    };
    // Nodes that came or went; then nodes that stayed but moved or changed size.
    int index = 0;
    for (const toolkit::AccessNode& n : next.nodes) {
        if (n.id == next.root) continue;
        if (!tree_.find(n.id)) children_changed(n, "add", index);
        ++index;
    }
    for (const toolkit::AccessNode& n : tree_.nodes) {
        if (n.id != tree_.root && !next.find(n.id)) children_changed(n, "remove", -1);
    }
    for (const toolkit::AccessNode& n : next.nodes) {
        if (n.id == next.root || !tree_.find(n.id)) continue;
        const AtspiExtents before = client_rect_of(tree_, n.id);
        const AtspiExtents after = client_rect_of(next, n.id);
        if (before == after || !listeners_.wants(AtspiEvent::bounds_changed)) continue;
        sd_bus_emit_signal(bus, path_of(n.id).c_str(), "org.a11y.atspi.Event.Object",
                           "BoundsChanged", "siiva{sv}", "", 0, 0, "(iiii)", after.x, after.y,
                           after.width, after.height, 0);
    }
}

}  // namespace freedesktop
