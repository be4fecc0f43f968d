/*
 * Reads sd-bus messages by checking types before values, so that an unexpected body ends as
 * nullopt. read_setting_change consumes namespace and key, which leaves the read position at the
 * variant that read_wrapped_uint32 then unwraps.
 */
#include "freedesktop/portal_value.hpp"

#include <cstring>

namespace freedesktop {

std::optional<std::uint32_t> read_wrapped_uint32(sd_bus_message* message) {
    int depth = 0;
    std::optional<std::uint32_t> value;
    for (;;) {
        char type = 0;
        const char* contents = nullptr;
        if (sd_bus_message_peek_type(message, &type, &contents) <= 0) break;
        // Caps the nesting a sender can make this loop follow: eight variants are entered, and a
        // ninth is skipped whole, giving no value.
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
    // Leaves as many variants as were entered, innermost first. sd-bus refuses to leave a
    // container that is not read to its end, hence the skip of unwanted values above.
    while (depth-- > 0)
        sd_bus_message_exit_container(message);
    return value;
}

std::optional<SettingChange> read_setting_change(sd_bus_message* message) {
    const char* signature = sd_bus_message_get_signature(message, 1);
    if (!signature || std::strcmp(signature, "ssv") != 0) return std::nullopt;
    const char* ns = nullptr;
    const char* key = nullptr;
    if (sd_bus_message_read(message, "ss", &ns, &key) < 0 || !ns || !key) return std::nullopt;
    if (std::strcmp(ns, appearance_namespace) != 0) return std::nullopt;
    SettingChange change{};
    if (std::strcmp(key, color_scheme_key) == 0)
        change.key = SettingChange::Key::color_scheme;
    else if (std::strcmp(key, contrast_key) == 0)
        change.key = SettingChange::Key::contrast;
    else
        return std::nullopt;
    const std::optional<std::uint32_t> value = read_wrapped_uint32(message);
    if (!value) return std::nullopt;
    change.value = *value;
    return change;
}

}  // namespace freedesktop
