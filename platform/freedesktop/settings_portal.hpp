#pragma once
// The desktop's light or dark preference from the settings portal on the session bus
// (org.freedesktop.portal.Settings: color-scheme and contrast of org.freedesktop.appearance),
// followed live through its SettingChanged signal. Everything is asynchronous: without a portal
// the answers are errors, and the theme stays unknown. Any connection on the bus may send a
// SettingChanged, so only the portal's own are obeyed: those whose sender is the unique name that
// owns the portal's well-known name now (asked of the bus, and followed through NameOwnerChanged).
// A signal without a usable value changes nothing.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "freedesktop/appearance.hpp"
#include "toolkit/style.hpp"

namespace freedesktop {

class SettingsPortal {
  public:
    using ThemeChanged = std::function<void(std::optional<toolkit::Theme>)>;

    // Subscribes to changes and asks for both settings. `changed` is called, from within the
    // bus's processing, whenever the system theme that the answers give changes.
    SettingsPortal(sd_bus* session, ThemeChanged changed);
    ~SettingsPortal();
    SettingsPortal(const SettingsPortal&) = delete;
    SettingsPortal& operator=(const SettingsPortal&) = delete;

    std::optional<toolkit::Theme> theme() const { return system_theme_of(appearance_); }
    // Whether both first questions have had an answer (a value or an error).
    bool answered() const { return pending_ == 0; }

  private:
    struct Query;
    void ask(const char* key, bool read_one);
    void store(const char* key, std::optional<std::uint32_t> value);
    static int on_reply(sd_bus_message* reply, void* user, sd_bus_error* error);
    static int on_setting_changed(sd_bus_message* message, void* user, sd_bus_error* error);
    static int on_owner(sd_bus_message* reply, void* user, sd_bus_error* error);
    static int on_owner_changed(sd_bus_message* message, void* user, sd_bus_error* error);

    sd_bus* bus_;
    ThemeChanged changed_;
    Appearance appearance_;
    sd_bus_slot* match_ = nullptr;
    sd_bus_slot* owner_match_ = nullptr;
    sd_bus_slot* owner_call_ = nullptr;
    std::string owner_;  // the portal's unique name; empty while there is none
    sd_bus_slot* calls_[4] = {};
    std::unique_ptr<Query[]> queries_;
    int pending_ = 0;
};

}  // namespace freedesktop
