#pragma once
// The text/uri-list that a drop carries, turned into local paths. The list comes from another
// program and may be anything.
#include <string>
#include <string_view>
#include <vector>

namespace freedesktop {

// The local paths of a text/uri-list: lines separated by CRLF (a bare LF is taken too), '#'
// lines are comments, only file:// URIs whose host is empty or "localhost" count, and each path
// is percent-decoded. Lines that are not such URIs, or are broken, are skipped. At most
// runner::limits::max_list_entries paths are taken; the rest of a longer list is ignored.
std::vector<std::string> paths_from_uri_list(std::string_view list);

// A list that was cut at runner::limits::max_property_bytes, up to its last whole line: a cut
// URI would name another file.
std::string_view whole_lines_of(std::string_view cut_list);

}  // namespace freedesktop
