#pragma once
// Text at the boundary with Windows: UTF-8 inside the program, UTF-16 in every W call.
#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);

// The system's message for an error code (FormatMessageW), without the trailing line break,
// followed by the code itself: "The specified module could not be found. (126)". Some messages
// name what failed ("Bad EXE format for %1."): `subject` fills that place when given.
std::string system_error_text(DWORD code, std::wstring_view subject = {});

// "<call> failed: <system error text of GetLastError()>".
std::string last_error_text(std::string_view call, std::wstring_view subject = {});

}  // namespace win32
