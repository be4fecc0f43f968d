// D-Bus addresses from the root window's AT_SPI_BUS or a GetAddress answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "freedesktop/bus_address.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    if (!freedesktop::is_local_bus_address(address)) return 0;
    // Whatever is taken names only local sockets.
    for (std::size_t at = 0; at < address.size();) {
        if (address.substr(at, 5) != "unix:") std::abort();
        const std::size_t next = address.find(';', at);
        if (next == address.npos) break;
        at = next + 1;
    }
    if (address.find_first_of(" \n\r\t") != address.npos) std::abort();
    return 0;
}
