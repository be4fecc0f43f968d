/*
 * Converts between UTF-8 and UTF-16 and turns Windows error codes into UTF-8 messages. Each
 * conversion calls the system twice, once for the length and once to fill a string of that size; a
 * failed length query gives an empty string.
 */
#include "win32/text.hpp"

namespace win32 {

std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty()) return {};
    // The explicit size means the view needs no terminator and n counts none: the two bytes of "é"
    // give n = 1.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string utf8_from_wide(std::wstring_view text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                            nullptr, nullptr);
    return out;
}

std::string system_error_text(DWORD code, std::wstring_view subject) {
    wchar_t buffer[512];
    DWORD n = 0;
    if (subject.empty()) {
        // Without IGNORE_INSERTS, a message containing %1 would look for arguments that are not
        // passed here.
        n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    } else {
        // Every insert a message may name (%1 to %9) gets the subject.
        const std::wstring text(subject);
        DWORD_PTR inserts[9];
        for (DWORD_PTR& insert : inserts)
            insert = reinterpret_cast<DWORD_PTR>(text.c_str());
        n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr,
                           code, 0, buffer, static_cast<DWORD>(std::size(buffer)),
                           reinterpret_cast<va_list*>(inserts));
    }
    // Testing n first keeps buffer[n - 1] in range when formatting failed or everything was
    // trimmed; "Denied.\r\n" goes from 9 to 7.
    while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' '))
        --n;
    std::string message = n > 0 ? utf8_from_wide({buffer, n}) : std::string("unknown error");
    return message + " (" + std::to_string(code) + ")";
}

std::string last_error_text(std::string_view call, std::wstring_view subject) {
    // Read before anything else, since later calls may overwrite the thread's last error.
    const DWORD code = GetLastError();
    return std::string(call) + " failed: " + system_error_text(code, subject);
}

}  // namespace win32
