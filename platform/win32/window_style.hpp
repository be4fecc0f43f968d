#pragma once
// The window's styles and show command from the runner's attributes. With the default attributes
// they are exactly those of an ordinary overlapped window with a taskbar button.
#include <windows.h>

#include "runner/window_layer.hpp"

namespace win32 {

struct WindowStyle {
    DWORD style = 0;
    DWORD ex_style = 0;
};
WindowStyle window_style_for(const runner::WindowAttributes& attributes);

// The ShowWindow command that first shows the window: maximised (which always activates on
// Windows) or normal, activated unless the attributes say otherwise.
int show_command_for(const runner::WindowAttributes& attributes);

}  // namespace win32
