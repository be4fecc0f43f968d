// Reads an executable's version resource through GetFileVersionInfoW, as Explorer's properties
// do, and prints the fixed version and each string as NAME=VALUE lines.
//   version_info.exe PATH
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string narrow(const wchar_t* text) {
    // Passing -1 makes the count include the ending NUL: "AB" gives 3. So 1 means an empty text
    // and 0 a failed conversion, and both return an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    // The second call wrote the NUL into the string as well; drop it so that size() counts only
    // the text.
    out.pop_back();
    return out;
}

}  // namespace

int main() {
    int argc = 0;
    // Splits the wide command line itself, so a path keeps characters that the narrow arguments of
    // main could lose.
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) {
        std::fputs("usage: version_info.exe PATH\n", stderr);
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    std::vector<unsigned char> data(size);
    // A size of 0 ends the test early, so GetLastError still tells why the size query failed.
    if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, data.data())) {
        std::fprintf(stderr, "no version information (error %lu)\n", GetLastError());
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointers handed back point into data, which must outlive them; they are not freed.
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
        // Each DWORD packs two 16-bit parts, high one first: 0x00010002 prints as 1.2.
        std::printf("Fixed=%u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                    unsigned{LOWORD(fixed->dwFileVersionMS)},
                    unsigned{HIWORD(fixed->dwFileVersionLS)},
                    unsigned{LOWORD(fixed->dwFileVersionLS)});
    }
    for (const wchar_t* name :
         {L"ProductName", L"FileDescription", L"FileVersion", L"ProductVersion", L"CompanyName",
          L"LegalCopyright", L"OriginalFilename"}) {
        // Only this one string table is searched; a name it lacks prints no line and leaves the
        // exit status at 0.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) &&
            value)
            std::printf("%s=%s\n", narrow(name).c_str(), narrow(value).c_str());
    }
    LocalFree(argv);
    return 0;
}
