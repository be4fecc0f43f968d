// The bridge's answers about the tree: which node a path names, its place among its relatives,
// name, role, states and extents, and references to it; the D-Bus handlers (atspi_objects.cpp)
// speak them. The bus and the registry's handshake are atspi_bridge.cpp's.
#include <cstdint>
#include <cstring>

#include "freedesktop/atspi_bridge.hpp"
#include "freedesktop/atspi_objects.hpp"
#include "freedesktop/atspi_roles.hpp"

namespace freedesktop {

std::optional<AtspiBridge::Target> AtspiBridge::resolve(const char* path) const {
    if (!path) return std::nullopt;
    if (std::strcmp(path, atspi::root_path) == 0) return Target{Target::Kind::application, 0};
    const std::size_t prefix = std::strlen(atspi::node_prefix);
    if (std::strncmp(path, atspi::node_prefix, prefix) != 0 || path[prefix] != '/')
        return std::nullopt;
    char* end = nullptr;
    const unsigned long long id = std::strtoull(path + prefix + 1, &end, 10);
    if (!end || *end != '\0' || end == path + prefix + 1) return std::nullopt;
    // The frame exists from the start; other nodes only while the tree holds them.
    if (id == toolkit::root_node_id || tree_.find(id)) return Target{Target::Kind::node, id};
    return std::nullopt;
}

std::string AtspiBridge::path_of(toolkit::NodeId id) const {
    return std::string(atspi::node_prefix) + "/" + std::to_string(id);
}

std::vector<toolkit::NodeId> AtspiBridge::children_of(const Target& target) const {
    std::vector<toolkit::NodeId> children;
    if (target.kind == Target::Kind::application) {
        children.push_back(toolkit::root_node_id);
    } else {
        tree_.for_each_child(target.id,
                             [&](const toolkit::AccessNode& n) { children.push_back(n.id); });
    }
    return children;
}

std::optional<AtspiBridge::Target> AtspiBridge::parent_of(const Target& target) const {
    if (target.kind == Target::Kind::application) return std::nullopt;  // the desktop
    if (target.id == toolkit::root_node_id) return Target{Target::Kind::application, 0};
    const toolkit::AccessNode* node = tree_.find(target.id);
    if (!node) return std::nullopt;
    return Target{Target::Kind::node, node->parent};
}

int AtspiBridge::index_in_parent(const Target& target) const {
    const std::optional<Target> parent = parent_of(target);
    if (!parent) return -1;
    const std::vector<toolkit::NodeId> siblings = children_of(*parent);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == target.id) return static_cast<int>(i);
    return -1;
}

std::string AtspiBridge::name_of(const Target& target) const {
    if (target.kind == Target::Kind::application) return app_name_;
    // The frame's name is read from the window at every query, never stored.
    if (target.id == toolkit::root_node_id) return host_.window_title();
    return {};
}

std::uint32_t AtspiBridge::role_of(const Target& target) const {
    if (target.kind == Target::Kind::application) return atspi::role_application;
    if (target.id == toolkit::root_node_id) return atspi::role_frame;
    const toolkit::AccessNode* node = tree_.find(target.id);
    if (!node) return atspi::role_unknown;
    switch (node->role) {
        case toolkit::Role::window:
            return atspi::role_frame;
        case toolkit::Role::progress_indicator:
            return atspi::role_progress_bar;
    }
    return atspi::role_unknown;
}

std::vector<std::uint32_t> AtspiBridge::states_of(const Target& target) const {
    std::vector<std::uint32_t> words(2, 0);
    const auto set = [&](int bit) {
        words[static_cast<std::size_t>(bit / 32)] |= 1u << (bit % 32);
    };
    if (target.kind == Target::Kind::application) return words;
    const runner::WindowInfo info = host_.window_info();
    const bool shown = !info.minimized;
    if (target.id == toolkit::root_node_id) {
        for (int bit : {atspi::state_enabled, atspi::state_sensitive, atspi::state_resizable,
                        atspi::state_focusable})
            set(bit);
        // Both go with the mapping, as the events on map and unmap say.
        if (shown) {
            set(atspi::state_showing);
            set(atspi::state_visible);
        }
        if (info.focused) {
            set(atspi::state_active);
            set(atspi::state_focused);  // the focused node is the root
        }
        return words;
    }
    const toolkit::AccessNode* node = tree_.find(target.id);
    if (!node) return words;
    if (!node->disabled) {
        set(atspi::state_enabled);
        set(atspi::state_sensitive);
    }
    if (shown) {
        set(atspi::state_showing);
        set(atspi::state_visible);
    }
    if (node->role == toolkit::Role::progress_indicator) {
        // A busy indicator without a value: it shows that something goes on, not how far.
        set(atspi::state_horizontal);
        set(atspi::state_indeterminate);
    }
    return words;
}

AtspiExtents AtspiBridge::extents_of(const Target& target, CoordType coords) const {
    if (target.kind == Target::Kind::application) return {};
    AtspiExtents client;
    if (target.id == toolkit::root_node_id) {
        const runner::PixelSize size = host_.window_info().client_size;
        client = {0, 0, static_cast<int>(size.width), static_cast<int>(size.height)};
    } else {
        client = client_rect_of(tree_, target.id);
    }
    if (coords != CoordType::screen) return client;
    // The window's place on the screen is asked of the server at each query, so that moving
    // the window shows at once.
    return in_coords(client, coords, host_.client_origin_on_screen());
}

void AtspiBridge::append_reference(sd_bus_message* message,
                                   const std::optional<Target>& target) const {
    const char* name = unique_name();
    if (!target || !name) {
        sd_bus_message_append(message, "(so)", "", atspi::null_path);
    } else if (target->kind == Target::Kind::application) {
        sd_bus_message_append(message, "(so)", name, atspi::root_path);
    } else {
        sd_bus_message_append(message, "(so)", name, path_of(target->id).c_str());
    }
}

void AtspiBridge::grab_focus(const Target& target) {
    if (target.kind != Target::Kind::node) return;
    if (runner::EventHandler* handler = host_.event_handler())
        handler->access_action_requested(toolkit::AccessActionRequest{target.id, 0});
}

}  // namespace freedesktop
