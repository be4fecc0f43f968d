#pragma once
// libwayland's own messages (wl_log): it writes them to standard error unless the client takes
// them. The program's standard error carries its one error line and nothing else, so they are
// kept here instead, and the one that explains a failure goes into that line's details.
#include <string>

namespace wayland::client_log {

// Takes libwayland's messages from now on. Before the first wl_display_connect, which speaks
// already (XDG_RUNTIME_DIR unset); calling it again changes nothing.
void install();
// Forgets the message kept so far.
void clear();
// The last message since clear(), without libwayland's "error: " and the line's end, fit for the
// error line (runner::limits::error_text: it may hold the compositor's own words); empty when
// there was none.
std::string last();

}  // namespace wayland::client_log
