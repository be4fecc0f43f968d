// Tells every top-level window that the colour settings changed, as the system does when the user
// switches between light and dark. Exit status 0 when the broadcast went out.
#include <windows.h>

int main() {
    DWORD_PTR result = 0;
    const LRESULT sent = SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                                             reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                                             SMTO_ABORTIFHUNG, 2000, &result);
    return sent ? 0 : 1;
}
