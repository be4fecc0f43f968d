#include "freedesktop/settings_portal.hpp"

#include <cstring>
#include <utility>

#include "freedesktop/portal_value.hpp"

namespace freedesktop {

namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* settings_interface = "org.freedesktop.portal.Settings";

}  // namespace

// One question in flight: which key, and whether it was asked with ReadOne (the portal's newer
// method, answered with a single variant) or Read.
struct SettingsPortal::Query {
    SettingsPortal* portal;
    const char* key;
    bool read_one;
};

SettingsPortal::SettingsPortal(sd_bus* session, ThemeChanged changed)
    : bus_(session), changed_(std::move(changed)), queries_(std::make_unique<Query[]>(4)) {
    if (!bus_) return;
    // Who owns the portal's name now, and whenever that changes; the bus daemon is the only
    // sender of NameOwnerChanged that the match lets through.
    sd_bus_match_signal_async(bus_, &owner_match_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameOwnerChanged",
                              &SettingsPortal::on_owner_changed, nullptr, this);
    sd_bus_call_method_async(bus_, &owner_call_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "GetNameOwner", &SettingsPortal::on_owner,
                             this, "s", portal_name);
    // No sender in the match: sd-bus compares senders only by unique name; on_setting_changed
    // checks it against the owner.
    sd_bus_match_signal_async(bus_, &match_, nullptr, portal_path, settings_interface,
                              "SettingChanged", &SettingsPortal::on_setting_changed, nullptr, this);
    ask(color_scheme_key, true);
    ask(contrast_key, true);
}

SettingsPortal::~SettingsPortal() {
    for (sd_bus_slot*& slot : calls_)
        slot = sd_bus_slot_unref(slot);
    match_ = sd_bus_slot_unref(match_);
    owner_match_ = sd_bus_slot_unref(owner_match_);
    owner_call_ = sd_bus_slot_unref(owner_call_);
}

int SettingsPortal::on_owner(sd_bus_message* reply, void* user, sd_bus_error*) {
    auto& self = *static_cast<SettingsPortal*>(user);
    const char* owner = nullptr;
    // No owner (an error): the portal is not running, and no one's SettingChanged counts yet.
    if (!sd_bus_message_is_method_error(reply, nullptr) &&
        sd_bus_message_read(reply, "s", &owner) >= 0 && owner)
        self.owner_ = owner;
    return 0;
}

int SettingsPortal::on_owner_changed(sd_bus_message* message, void* user, sd_bus_error*) {
    auto& self = *static_cast<SettingsPortal*>(user);
    const char* sender = sd_bus_message_get_sender(message);
    const char* name = nullptr;
    const char* old_owner = nullptr;
    const char* new_owner = nullptr;
    if (!sender || std::strcmp(sender, "org.freedesktop.DBus") != 0) return 0;
    if (sd_bus_message_read(message, "sss", &name, &old_owner, &new_owner) < 0 || !name ||
        !new_owner || std::strcmp(name, portal_name) != 0)
        return 0;
    self.owner_ = new_owner;
    return 0;
}

void SettingsPortal::ask(const char* key, bool read_one) {
    // Four fixed questions at most: (color-scheme, contrast) x (ReadOne, Read).
    const int index = (std::strcmp(key, contrast_key) == 0 ? 1 : 0) + (read_one ? 0 : 2);
    queries_[index] = Query{this, key, read_one};
    calls_[index] = sd_bus_slot_unref(calls_[index]);
    const int r =
        sd_bus_call_method_async(bus_, &calls_[index], portal_name, portal_path, settings_interface,
                                 read_one ? "ReadOne" : "Read", &SettingsPortal::on_reply,
                                 &queries_[index], "ss", appearance_namespace, key);
    if (r >= 0) ++pending_;
}

int SettingsPortal::on_reply(sd_bus_message* reply, void* user, sd_bus_error*) {
    Query& q = *static_cast<Query*>(user);
    SettingsPortal& self = *q.portal;
    --self.pending_;
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    // The bus daemon passes on only the callee's reply: its sender is the portal.
    if (const char* sender = sd_bus_message_get_sender(reply);
        !error && sender && self.owner_.empty())
        self.owner_ = sender;
    if (error && q.read_one && sd_bus_error_has_name(error, SD_BUS_ERROR_UNKNOWN_METHOD)) {
        // Portals before version 2 know only Read.
        self.ask(q.key, false);
        return 0;
    }
    self.store(q.key, error ? std::nullopt : read_wrapped_uint32(reply));
    return 0;
}

int SettingsPortal::on_setting_changed(sd_bus_message* message, void* user, sd_bus_error*) {
    auto& self = *static_cast<SettingsPortal*>(user);
    const char* sender = sd_bus_message_get_sender(message);
    if (!sender || self.owner_.empty() || self.owner_ != sender) return 0;
    const std::optional<SettingChange> change = read_setting_change(message);
    if (!change) return 0;  // the last good value stays
    self.store(change->key == SettingChange::Key::contrast ? contrast_key : color_scheme_key,
               change->value);
    return 0;
}

void SettingsPortal::store(const char* key, std::optional<std::uint32_t> value) {
    const std::optional<toolkit::Theme> before = theme();
    if (std::strcmp(key, contrast_key) == 0)
        appearance_.contrast = value;
    else
        appearance_.color_scheme = value;
    if (theme() != before && changed_) changed_(theme());
}

}  // namespace freedesktop
