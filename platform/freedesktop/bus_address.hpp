#pragma once
// Which D-Bus addresses the program connects to. The accessibility bus's address comes from the
// root window (which any X client may set) or from another process on the session bus, and
// sd-bus would follow any transport it names, including ones that start a program
// ("unixexec:") or reach across the network. Only local sockets are taken.
#include <string_view>

namespace freedesktop {

// True for an address whose every entry (entries are separated by ';') is `unix:` with exactly
// one `path=` or `abstract=` key holding a non-empty, well-escaped value, and at most a `guid=`
// beside it. Anything else, an empty or an over-long address included, is refused.
bool is_local_bus_address(std::string_view address);

}  // namespace freedesktop
