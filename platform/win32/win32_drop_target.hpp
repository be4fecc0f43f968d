#pragma once
// Files dropped on the window (WM_DROPFILES). Anyone may post the message with any handle, and a
// real drop comes from another program, so what it lists is bounded as every layer bounds a
// dropped list (runner/limits.hpp).
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

namespace win32 {

// Lets files be dropped on the window: the system then sends it WM_DROPFILES.
void accept_dropped_files(HWND hwnd);

// The dropped paths, in UTF-8, in the drop's order: at most limits::max_list_entries of them,
// and together at most limits::max_property_bytes; a path that would pass that ends the list
// rather than being cut (a cut path names another file). A handle that is not a drop lists
// nothing. Ends the drop (DragFinish).
std::vector<std::string> take_dropped_paths(HDROP drop);

}  // namespace win32
