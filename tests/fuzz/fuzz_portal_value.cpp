// SettingChanged bodies and Read/ReadOne answers of the settings portal. The input is a recipe
// for an sd-bus message built in memory (sd-bus itself checks what goes on the wire, so the
// readers only ever see well-formed messages, of any shape):
//   byte 0: which namespace, byte 1: which key (a few real ones, or bytes from the input),
//   byte 2: how many variants wrap the value, byte 3: the value's type, then the value's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "freedesktop/portal_value.hpp"
#include "freedesktop/testing/offline_bus.hpp"

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::string text() {
        const std::size_t n = std::min<std::size_t>(byte() % 16, size);
        std::string s;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = static_cast<char>(byte());
            s.push_back(c == '\0' ? '.' : c);  // sd-bus refuses strings with NUL bytes
        }
        return s;
    }
};

std::string pick(Input& in, const char* a, const char* b) {
    switch (in.byte() % 4) {
        case 0:
            return a;
        case 1:
            return b;
        case 2:
            return "";
        default:
            return in.text();
    }
}

// Appends a value of the type picked by `kind`, inside `wraps` variants.
void append_value(sd_bus_message* m, Input& in, int wraps, std::uint8_t kind) {
    static const char* const types[] = {"u", "i", "s", "b", "d", "y", "t", "au", "(u)", "a{sv}"};
    const char* type = types[kind % std::size(types)];
    if (wraps > 0) {
        std::string inner;
        for (int i = 1; i < wraps; ++i)
            inner += 'v';
        inner += type;
        sd_bus_message_open_container(m, 'v', inner.c_str());
        append_value(m, in, wraps - 1, kind);
        sd_bus_message_close_container(m);
        return;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | in.byte();
    switch (kind % std::size(types)) {
        case 0:
            sd_bus_message_append(m, "u", static_cast<std::uint32_t>(bits));
            break;
        case 1:
            sd_bus_message_append(m, "i", static_cast<std::int32_t>(bits));
            break;
        case 2:
            sd_bus_message_append(m, "s", in.text().c_str());
            break;
        case 3:
            sd_bus_message_append(m, "b", static_cast<int>(bits & 1));
            break;
        case 4:
            sd_bus_message_append(m, "d", 1.5);
            break;
        case 5:
            sd_bus_message_append(m, "y", static_cast<std::uint8_t>(bits));
            break;
        case 6:
            sd_bus_message_append(m, "t", bits);
            break;
        case 7:
            sd_bus_message_append(m, "au", 2, 1u, 2u);
            break;
        case 8:
            sd_bus_message_append(m, "(u)", static_cast<std::uint32_t>(bits));
            break;
        default:
            sd_bus_message_append(m, "a{sv}", 1, "k", "u", 1u);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const freedesktop::testing::OfflineBus bus;
    Input in{data, size};
    const std::string ns = pick(in, freedesktop::appearance_namespace, "org.freedesktop.other");
    const std::string key = pick(in, freedesktop::color_scheme_key, freedesktop::contrast_key);
    const int wraps = in.byte() % 12;
    const std::uint8_t kind = in.byte();
    const bool with_strings = (kind & 0x80) == 0;
    const bool with_value = (kind & 0x40) == 0;

    for (const bool signal : {true, false}) {
        sd_bus_message* m = bus.new_signal();
        if (!m) return 0;
        Input value_in = in;
        if (signal && with_strings) sd_bus_message_append(m, "ss", ns.c_str(), key.c_str());
        if (with_value) append_value(m, value_in, wraps, kind);
        if (freedesktop::testing::OfflineBus::seal(m)) {
            if (signal) {
                const auto change = freedesktop::read_setting_change(m);
                if (change && change->key != freedesktop::SettingChange::Key::color_scheme &&
                    change->key != freedesktop::SettingChange::Key::contrast)
                    __builtin_trap();
            } else {
                (void)freedesktop::read_wrapped_uint32(m);
            }
        }
        sd_bus_message_unref(m);
    }
    return 0;
}
