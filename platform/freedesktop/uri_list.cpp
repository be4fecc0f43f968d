#include "freedesktop/uri_list.hpp"

#include <algorithm>
#include <optional>

#include "runner/limits.hpp"

namespace freedesktop {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path of one file URI, or nothing when the line is not a usable one.
std::optional<std::string> path_from_file_uri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size() || !equals_ignoring_case(uri.substr(0, scheme.size()), scheme))
        return std::nullopt;
    uri.remove_prefix(scheme.size());
    const std::size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = uri.substr(0, slash);
    // Another machine's file cannot be opened by its path here.
    if (!host.empty() && !equals_ignoring_case(host, "localhost")) return std::nullopt;
    std::string_view encoded = uri.substr(slash);
    // A query or fragment is no part of the file's name (a '?' or '#' in a name is encoded).
    encoded = encoded.substr(0, encoded.find_first_of("?#"));

    std::string path;
    path.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '%') {
            const bool whole = i + 2 < encoded.size();
            const int high = whole ? hex_value(encoded[i + 1]) : -1;
            const int low = whole ? hex_value(encoded[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // No path can hold a NUL byte; a list that encodes one is broken.
        if (c == '\0') return std::nullopt;
        path.push_back(c);
    }
    return path;
}

}  // namespace

std::string_view whole_lines_of(std::string_view cut_list) {
    const std::size_t end = cut_list.rfind('\n');
    return end == std::string_view::npos ? std::string_view{} : cut_list.substr(0, end + 1);
}

std::vector<std::string> paths_from_uri_list(std::string_view list) {
    std::vector<std::string> paths;
    while (!list.empty() && paths.size() < runner::limits::max_list_entries) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (auto path = path_from_file_uri(line)) paths.push_back(std::move(*path));
    }
    return paths;
}

}  // namespace freedesktop
