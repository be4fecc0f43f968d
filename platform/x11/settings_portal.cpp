/*
 * Asks the desktop portal over D-Bus for the colour scheme and contrast preferences, then follows
 * their changes. The constructor sends both questions without waiting; replies and change signals
 * arrive later as callbacks while the bus is processed. Both paths end in store(), which calls
 * changed_ only when theme() comes out different. The bus slots carry raw pointers to the object
 * and its queries, so they must not outlive it.
 */
#include "x11/settings_portal.hpp"

#include <cstring>
#include <utility>

namespace x11 {

namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* settings_interface = "org.freedesktop.portal.Settings";
constexpr const char* appearance_namespace = "org.freedesktop.appearance";
constexpr const char* color_scheme_key = "color-scheme";
constexpr const char* contrast_key = "contrast";

}  // namespace

// Enters variants until something else appears, so ReadOne's single and Read's double wrapping
// both work: for a 1 inside two variants, depth reaches 2, v becomes 1 and both containers are
// left again. Another type, a ninth level of nesting or an unreadable message gives nullopt.
std::optional<std::uint32_t> read_wrapped_uint32(sd_bus_message* message) {
    int depth = 0;
    std::optional<std::uint32_t> value;
    for (;;) {
        char type = 0;
        const char* contents = nullptr;
        if (sd_bus_message_peek_type(message, &type, &contents) <= 0) break;
        if (type == SD_BUS_TYPE_VARIANT && depth < 8) {
            if (sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, contents) < 0) break;
            ++depth;
            continue;
        }
        std::uint32_t v = 0;
        if (type == SD_BUS_TYPE_UINT32 && sd_bus_message_read_basic(message, type, &v) >= 0)
            value = v;
        else
            sd_bus_message_skip(message, nullptr);
        break;
    }
    // A container can be left only once its contents are consumed, hence the skip above.
    while (depth-- > 0)
        sd_bus_message_exit_container(message);
    return value;
}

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
    sd_bus_match_signal_async(bus_, &match_, nullptr, portal_path, settings_interface,
                              "SettingChanged", &SettingsPortal::on_setting_changed, nullptr, this);
    ask(color_scheme_key, true);
    ask(contrast_key, true);
}

SettingsPortal::~SettingsPortal() {
    // Releasing a slot cancels its callback, so a late reply cannot reach the destroyed object.
    for (sd_bus_slot*& slot : calls_)
        slot = sd_bus_slot_unref(slot);
    match_ = sd_bus_slot_unref(match_);
}

void SettingsPortal::ask(const char* key, bool read_one) {
    // Four fixed questions at most: (color-scheme, contrast) x (ReadOne, Read).
    const int index = (std::strcmp(key, contrast_key) == 0 ? 1 : 0) + (read_one ? 0 : 2);
    // Each question has its own entry (contrast with Read is 1 + 2 = 3), so a retry made inside a
    // ReadOne callback leaves that callback's own query and slot alone.
    queries_[index] = Query{this, key, read_one};
    calls_[index] = sd_bus_slot_unref(calls_[index]);
    const int r =
        sd_bus_call_method_async(bus_, &calls_[index], portal_name, portal_path, settings_interface,
                                 read_one ? "ReadOne" : "Read", &SettingsPortal::on_reply,
                                 &queries_[index], "ss", appearance_namespace, key);
    // Counts only calls that were really queued; on_reply takes each one off again.
    if (r >= 0) ++pending_;
}

int SettingsPortal::on_reply(sd_bus_message* reply, void* user, sd_bus_error*) {
    Query& q = *static_cast<Query*>(user);
    SettingsPortal& self = *q.portal;
    --self.pending_;
    const sd_bus_error* error = sd_bus_message_get_error(reply);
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
    const char* ns = nullptr;
    const char* key = nullptr;
    if (sd_bus_message_read(message, "ss", &ns, &key) < 0) return 0;
    // The match covers every namespace, so changes to unrelated settings are dropped here.
    if (std::strcmp(ns, appearance_namespace) != 0) return 0;
    if (std::strcmp(key, color_scheme_key) == 0)
        self.store(color_scheme_key, read_wrapped_uint32(message));
    else if (std::strcmp(key, contrast_key) == 0)
        self.store(contrast_key, read_wrapped_uint32(message));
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

}  // namespace x11
