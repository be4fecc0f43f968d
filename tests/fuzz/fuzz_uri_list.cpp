// The text/uri-list of a drop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "freedesktop/uri_list.hpp"
#include "runner/limits.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    // A cut list keeps a prefix of itself that ends a line, or nothing.
    const std::string_view whole = freedesktop::whole_lines_of(list);
    if (!list.starts_with(whole) || (!whole.empty() && whole.back() != '\n')) std::abort();
    const auto paths = freedesktop::paths_from_uri_list(list);
    if (paths.size() > runner::limits::max_list_entries) std::abort();
    for (const auto& path : paths) {
        // Absolute, no NUL, never longer than the list it came from.
        if (path.empty() || path.front() != '/' || path.find('\0') != path.npos ||
            path.size() > size)
            std::abort();
    }
    return 0;
}
