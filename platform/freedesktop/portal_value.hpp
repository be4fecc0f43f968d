#pragma once
// Values from the settings portal's answers and SettingChanged signals, read out of sd-bus
// messages. Any connection may send a message of the right shape with the wrong contents, so
// each reader takes only what it expects and reports anything else as no value.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <optional>

namespace freedesktop {

inline constexpr const char* appearance_namespace = "org.freedesktop.appearance";
inline constexpr const char* color_scheme_key = "color-scheme";
inline constexpr const char* contrast_key = "contrast";

// Reads a portal value that may be wrapped in several variants (the portal's older Read wraps it
// twice) and is a uint32; nullopt for anything else. Leaves the message after the value.
std::optional<std::uint32_t> read_wrapped_uint32(sd_bus_message* message);

// One appearance setting that a SettingChanged signal carries.
struct SettingChange {
    enum class Key : unsigned char { color_scheme, contrast } key;
    std::uint32_t value;
};
// The setting that a SettingChanged message (body "ssv") changes, if it is one of ours with a
// uint32 value; nullopt for other namespaces and keys, and for bodies of another signature or a
// value of another type.
std::optional<SettingChange> read_setting_change(sd_bus_message* message);

}  // namespace freedesktop
