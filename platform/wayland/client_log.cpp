#include "wayland/client_log.hpp"

#include <wayland-client.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "runner/limits.hpp"

namespace wayland::client_log {

namespace {

// libwayland may log from any thread that calls it (the driver's among them). Trivially
// destructible, so a message logged while the process ends finds them still there.
std::mutex guard;
// Longer than the error line takes, so that error_text sees a message was cut.
char kept[2 * runner::limits::max_error_text_bytes];

void keep(const char* format, va_list args) {
    char text[sizeof kept];
    if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';
    const std::lock_guard lock(guard);
    std::snprintf(kept, sizeof kept, "%s", text);
}

}  // namespace

void install() {
    wl_log_set_handler_client(&keep);
}

void clear() {
    const std::lock_guard lock(guard);
    kept[0] = '\0';
}

std::string last() {
    std::string message;
    {
        const std::lock_guard lock(guard);
        message = kept;
    }
    std::string_view text = message;
    constexpr std::string_view prefix = "error: ";
    if (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == '.' || text.back() == ' '))
        text.remove_suffix(1);
    return runner::limits::error_text(text);
}

}  // namespace wayland::client_log
