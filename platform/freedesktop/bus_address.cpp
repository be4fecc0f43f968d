/*
 * Cuts a bus address at ';' into entries, each entry at ',' into key=value pairs, and checks each
 * value byte by byte. One bad entry refuses the whole list, even if another entry is good. The
 * views are narrowed in place, so nothing is copied and no state outlives a call.
 */
#include "freedesktop/bus_address.hpp"

#include "runner/limits.hpp"

namespace freedesktop {

namespace {

// D-Bus address values: these bytes as they are, anything else as %XX.
bool optionally_escaped(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool well_escaped(std::string_view value) {
    if (value.empty()) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%') {
            // Both digits must lie inside the value: for "%4", index 2 is already the end, so it
            // is refused before any digit is read.
            if (i + 2 >= value.size() || !is_hex(value[i + 1]) || !is_hex(value[i + 2]))
                return false;
            i += 2;
        } else if (!optionally_escaped(value[i])) {
            return false;
        }
    }
    return true;
}

bool is_local_entry(std::string_view entry) {
    constexpr std::string_view transport = "unix:";
    if (entry.substr(0, transport.size()) != transport) return false;
    entry.remove_prefix(transport.size());
    int sockets = 0, guids = 0;
    // For "path=/run/a,guid=0f" the first turn counts a socket and cuts past the comma; the second
    // finds no comma, counts the guid and ends the loop. An empty pair, as after a trailing comma,
    // has no '=' and is refused.
    for (bool last = false; !last;) {
        const std::size_t comma = entry.find(',');
        const std::string_view pair = entry.substr(0, comma);
        last = comma == std::string_view::npos;
        if (!last) entry.remove_prefix(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view key = pair.substr(0, equals);
        if (!well_escaped(pair.substr(equals + 1))) return false;
        if (key == "path" || key == "abstract")
            ++sockets;
        else if (key == "guid")
            ++guids;
        else
            return false;  // e.g. dir=, tmpdir= (for servers) or runtime=
    }
    return sockets == 1 && guids <= 1;
}

}  // namespace

bool is_local_bus_address(std::string_view address) {
    if (address.empty() || address.size() > runner::limits::max_bus_address_bytes) return false;
    while (!address.empty()) {
        const std::size_t semicolon = address.find(';');
        if (!is_local_entry(address.substr(0, semicolon))) return false;
        // A trailing ';' ends the list; an empty entry inside it is no address.
        if (semicolon == std::string_view::npos) break;
        address.remove_prefix(semicolon + 1);
    }
    return true;
}

}  // namespace freedesktop
