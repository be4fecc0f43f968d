#include "win32/win32_drop_target.hpp"

#include <algorithm>

#include "runner/limits.hpp"
#include "win32/text.hpp"

namespace win32 {

void accept_dropped_files(HWND hwnd) {
    DragAcceptFiles(hwnd, TRUE);
}

std::vector<std::string> take_dropped_paths(HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    const UINT taken = std::min<UINT>(count, runner::limits::max_list_entries);
    std::vector<std::string> paths;
    paths.reserve(taken);
    std::size_t room = runner::limits::max_property_bytes;
    for (UINT i = 0; i < taken; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        // Each UTF-16 unit is at least one UTF-8 byte: a longer path cannot fit, and is not
        // even read.
        if (length == 0 || length > room) break;
        std::wstring wide(length, L'\0');
        if (DragQueryFileW(drop, i, wide.data(), length + 1) != length) break;
        std::string path = utf8_from_wide(wide);
        if (path.size() > room) break;
        room -= path.size();
        paths.push_back(std::move(path));
    }
    DragFinish(drop);
    return paths;
}

}  // namespace win32
