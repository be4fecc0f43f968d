#include "x11/xft_dpi.hpp"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

#include "runner/limits.hpp"

namespace x11 {

std::optional<double> parse_dpi(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    double dpi = 0.0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
    if (ec != std::errc{} || end != value.data() + value.size()) return std::nullopt;
    if (!std::isfinite(dpi) || dpi <= 0.0) return std::nullopt;
    return dpi;
}

namespace {

bool is_binding(char c) {
    return c == '.' || c == '*';
}

bool is_dpi(std::string_view component) {
    return component == "dpi" || component == "Dpi" || component == "?";
}

// The resource name of an entry that can match Xft.dpi (class Xft.Dpi), with consecutive bindings
// merged as the resource manager merges them ('*' wins); nullopt for any other name. Such a name
// has the component dpi, Dpi or ? last, and before it at most Xft or ?, or a loose binding.
std::optional<std::string> dpi_entry_name(std::string_view name) {
    std::string normal;
    std::string_view components[3];
    char bindings[3] = {};
    std::size_t count = 0;
    while (!name.empty()) {
        char binding = 0;
        while (!name.empty() && is_binding(name.front())) {
            if (binding != '*') binding = name.front();
            name.remove_prefix(1);
        }
        std::size_t end = 0;
        while (end < name.size() && !is_binding(name[end]))
            ++end;
        if (end == 0 || count == 3) return std::nullopt;
        // A tight binding before the first component is no binding at all.
        bindings[count] = count == 0 && binding == '.' ? 0 : binding;
        components[count++] = name.substr(0, end);
        name.remove_prefix(end);
    }
    if (count == 0 || !is_dpi(components[count - 1])) return std::nullopt;
    if (count == 1 && bindings[0] != '*') return std::nullopt;
    if (count == 2 && components[0] != "Xft" && components[0] != "?") return std::nullopt;
    if (count == 3) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        if (bindings[i]) normal.push_back(bindings[i]);
        normal.append(components[i]);
    }
    return normal;
}

}  // namespace

std::string dpi_resource_lines(std::string_view resources) {
    // The last line of each entry name wins, as in the resource manager; there are few such names.
    std::map<std::string, std::string_view> last;
    while (!resources.empty()) {
        std::size_t start = 0;
        while (start < resources.size() && (resources[start] == ' ' || resources[start] == '\t'))
            ++start;
        const std::size_t stop = resources.find_first_of(":\n", start);
        const bool comment =
            start < resources.size() && (resources[start] == '!' || resources[start] == '#');
        if (stop == std::string_view::npos) break;
        if (resources[stop] == '\n' || comment) {
            // No name here: a comment, a directive or junk, which ends with its line.
            const std::size_t end = resources.find('\n', start);
            resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
            continue;
        }
        std::string_view name = resources.substr(start, stop - start);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        // The value runs to the first line end that no backslash escapes (one that does
        // continues the value on the next line).
        std::size_t end = stop + 1;
        while (end < resources.size() && resources[end] != '\n')
            end += resources[end] == '\\' ? 2 : 1;
        end = std::min(end, resources.size());
        const std::string_view value = resources.substr(stop, end - stop);
        resources.remove_prefix(std::min(end + 1, resources.size()));
        if (auto entry = dpi_entry_name(name)) last[*entry] = value;
    }
    std::string text;
    for (const auto& [entry, value] : last) {
        text += entry;
        text += value;
        text += '\n';
    }
    return text;
}

double scale_from_resources(std::string_view resources) {
    // The resource manager's own matcher, so that "Xft*dpi" or "*dpi" count as desktops mean them.
    static const bool initialized = (XrmInitialize(), true);
    (void)initialized;
    const std::string text = dpi_resource_lines(resources);
    XrmDatabase db = XrmGetStringDatabase(text.c_str());
    if (!db) return 1.0;
    char* type = nullptr;
    XrmValue value{};
    std::optional<double> dpi;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        dpi = parse_dpi(std::string_view(value.addr));
    }
    XrmDestroyDatabase(db);
    if (!dpi) return 1.0;
    return runner::limits::scale_factor(*dpi / reference_dpi).value_or(1.0);
}

}  // namespace x11
