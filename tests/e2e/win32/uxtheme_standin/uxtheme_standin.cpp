// A theme library that says "applications use dark mode" and accepts every window theme: what a
// Windows 10 system set to dark offers the program, reduced to the calls it makes.
#include <windows.h>

extern "C" {

// Export #132, by number only, as on Windows.
BOOLEAN WINAPI ShouldAppsUseDarkMode() {
    return TRUE;
}

HRESULT WINAPI SetWindowTheme(HWND, LPCWSTR, LPCWSTR) {
    return S_OK;
}

}  // extern "C"
