// The text/uri-list of a drop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "freedesktop/uri_list.hpp"
#include "runner/limits.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto paths = freedesktop::paths_from_uri_list(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (paths.size() > runner::limits::max_list_entries) std::abort();
    for (const auto& path : paths) {
        // Absolute, no NUL, never longer than the list it came from.
        if (path.empty() || path.front() != '/' || path.find('\0') != path.npos ||
            path.size() > size)
            std::abort();
    }
    return 0;
}
