#pragma once
// The text/uri-list that a drop carries, turned into local paths. The list comes from another
// program and may be anything.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace freedesktop {

// The local paths of a text/uri-list: lines separated by CRLF (a bare LF is taken too), '#'
// lines are comments, only file:// URIs whose host is empty or "localhost" count, and each path
// is percent-decoded. Lines that are not such URIs, or are broken, are skipped. At most
// runner::limits::max_list_entries paths are taken; the rest of a longer list is ignored.
std::vector<std::string> paths_from_uri_list(std::string_view list);

// The largest URI list a drop may carry; anything beyond it is cut at the last whole line.
inline constexpr std::size_t max_uri_list_bytes = 4u << 20;

}  // namespace freedesktop
