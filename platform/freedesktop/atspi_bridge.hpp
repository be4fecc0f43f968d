#pragma once
// The accessibility bridge for AT-SPI2, spoken directly over D-Bus (sd-bus).
//
// It exports the application root (registered with the registry through Socket.Embed), a frame
// named by the window's current title, and one object per node of the toolkit's tree below it.
// No tree exists until a client asks: the first request that is not the registry's own
// handshake, or the first listener for an event the bridge emits, turns the toolkit's tree
// building on, and until that first tree arrives the frame stands alone (the placeholder).
// Events go out only while someone listens for them (atspi_listeners.hpp): a tree that differs
// from the one held, and the window's activation, mapping, title and closing as toolkits tell
// them (atspi_window_events.hpp), once the first tree is there.
// A missing bus, or one that goes away, leaves the program running without accessibility.
//
// The bridge knows no window system: the window layer hands it what only the layer can know
// through `AtspiHost`, and where to look for the bus first.
#include <systemd/sd-bus.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "freedesktop/atspi_geometry.hpp"
#include "freedesktop/atspi_listeners.hpp"
#include "freedesktop/atspi_window_events.hpp"
#include "freedesktop/dbus_connection.hpp"
#include "runner/access_bridge_state.hpp"
#include "runner/window_layer.hpp"
#include "toolkit/access.hpp"

namespace freedesktop {

// What the bridge asks of the window layer, at each query, so that answers are never stale.
class AtspiHost {
  public:
    virtual ~AtspiHost() = default;
    // The window's title as the window system has it now (UTF-8).
    virtual std::string window_title() const = 0;
    virtual runner::WindowInfo window_info() const = 0;
    // The client area's top-left corner on the screen; nullopt where the window system tells a
    // client no position (extents are then relative to the client area, whatever was asked).
    virtual std::optional<ScreenPoint> client_origin_on_screen() const = 0;
    // The runner, while the loop runs.
    virtual runner::EventHandler* event_handler() const = 0;
};

class AtspiBridge {
  public:
    // The bus is looked for as clients look for it: $AT_SPI_BUS_ADDRESS, then `address_hint`
    // (what the window system publishes, e.g. the X root window's AT_SPI_BUS; may be empty),
    // then org.a11y.Bus.GetAddress on `session` (may be null).
    AtspiBridge(AtspiHost& host, std::string app_name, std::string address_hint,
                DbusConnection* session);
    ~AtspiBridge();
    AtspiBridge(const AtspiBridge&) = delete;
    AtspiBridge& operator=(const AtspiBridge&) = delete;

    // The frame's tree, or null while building is off.
    void update(const toolkit::AccessTree* tree);
    // The window's focus, mapping or title may have changed (the layer's own notice): listeners
    // hear what did at the next process().
    void window_changed() { window_changed_ = true; }
    // The accessibility bus, for the loop's poll; null while there is none.
    DbusConnection* connection() const;
    // Handles what the bus has brought, until `deadline` at most; registers once the connection
    // is up.
    void process(runner::Clock::time_point deadline);

    // For the D-Bus handlers (atspi_objects.cpp).
    struct Target {
        enum class Kind : unsigned char { application, node } kind = Kind::node;
        toolkit::NodeId id = 0;
    };
    std::optional<Target> resolve(const char* path) const;
    std::string path_of(toolkit::NodeId id) const;
    const char* unique_name() const;
    std::vector<toolkit::NodeId> children_of(const Target& target) const;
    std::optional<Target> parent_of(const Target& target) const;
    int index_in_parent(const Target& target) const;
    std::string name_of(const Target& target) const;
    std::uint32_t role_of(const Target& target) const;
    std::vector<std::uint32_t> states_of(const Target& target) const;
    AtspiExtents extents_of(const Target& target, CoordType coords) const;
    void append_reference(sd_bus_message* message, const std::optional<Target>& target) const;
    void grab_focus(const Target& target);
    const std::string& app_name() const { return app_name_; }
    const std::string& desktop_name() const { return desktop_name_; }
    const std::string& desktop_path() const { return desktop_path_; }
    std::int32_t& application_id() { return application_id_; }
    // A message reached one of our objects; the first from a client turns building on.
    void saw_request(sd_bus_message* message);

  private:
    void connect(const std::string& address);
    void embed();
    void watch_registry();
    void registry_is(std::string_view unique_name);
    static int on_address(sd_bus_message* reply, void* user, sd_bus_error* error);
    static int on_embedded(sd_bus_message* reply, void* user, sd_bus_error* error);
    static int on_registry_signal(sd_bus_message* signal, void* user, sd_bus_error* error);
    static int on_registry_owner(sd_bus_message* signal, void* user, sd_bus_error* error);
    static int on_listed(sd_bus_message* reply, void* user, sd_bus_error* error);
    void emit_changes(const toolkit::AccessTree& next);
    WindowFacts window_facts() const;
    // Tells listeners what changed about the window since they were last told.
    void announce();
    void emit(const WindowEvent& event, const WindowFacts& facts);

    AtspiHost& host_;
    std::string app_name_;
    runner::AccessBridgeState state_;
    toolkit::AccessTree tree_;  // the latest real tree; empty while inactive or placeholder
    std::unique_ptr<DbusConnection> bus_;
    sd_bus_slot* address_call_ = nullptr;
    sd_bus_slot* embed_call_ = nullptr;
    sd_bus_slot* registry_signals_ = nullptr;
    sd_bus_slot* registry_owner_ = nullptr;
    sd_bus_slot* list_call_ = nullptr;
    bool embed_sent_ = false;
    bool tree_request_pending_ = false;
    // Who listens, and the registry's unique name (its own calls are no request).
    AtspiListeners listeners_;
    std::string embedded_with_;  // the registry that answered Socket.Embed
    int embed_tries_ = 0;        // Socket.Embed calls since the registry last changed
    // What listeners were last told of the window; nothing while no one listens.
    std::optional<WindowFacts> told_;
    std::uint32_t told_events_ = 0;  // the events listened for when they were told (AtspiListeners)
    bool window_changed_ = false;
    std::string desktop_name_ = "org.a11y.atspi.Registry";
    std::string desktop_path_ = "/org/a11y/atspi/accessible/root";
    std::int32_t application_id_ = 0;
};

}  // namespace freedesktop
