#include "win32/wgl_pixel_format.hpp"

#include <vector>

#include "renderer/extension_list.hpp"
#include "win32/handles.hpp"
#include "win32/text.hpp"

namespace win32 {

namespace {

// From WGL_ARB_pixel_format.
constexpr int wgl_swap_method = 0x2007;
constexpr int wgl_swap_copy = 0x2029;
using GetPixelFormatAttribivFn = BOOL(WINAPI*)(HDC, int format, int layer, UINT count,
                                               const int* attributes, int* values);

// Whether a listed format gives what `request` asks for.
bool matches_request(const PIXELFORMATDESCRIPTOR& pfd, const runner::GlRequest& request) {
    constexpr DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    return (pfd.dwFlags & needed) == needed && pfd.iPixelType == PFD_TYPE_RGBA &&
           pfd.cRedBits == 8 && pfd.cGreenBits == 8 && pfd.cBlueBits == 8 && pfd.cAlphaBits == 8 &&
           pfd.cDepthBits == request.depth_bits && pfd.cStencilBits == request.stencil_bits;
}

// Every listed format that matches, in the display's order. An error while listing ends the list.
std::vector<int> matching_formats(HDC dc, const runner::GlRequest& request) {
    std::vector<int> formats;
    PIXELFORMATDESCRIPTOR pfd{};
    const int count = DescribePixelFormat(dc, 1, sizeof pfd, nullptr);
    for (int i = 1; i <= count; ++i) {
        if (!DescribePixelFormat(dc, i, sizeof pfd, &pfd)) break;
        if (matches_request(pfd, request)) formats.push_back(i);
    }
    return formats;
}

// The first of `formats` whose swaps copy, or 0 when none does or the methods cannot be read
// (DescribePixelFormat's PFD_SWAP_COPY is not reliable: Wine never sets it).
int first_swap_copy(const Wgl& wgl, const std::vector<int>& formats) {
    UniqueHwnd lender(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
    if (!lender) return 0;
    WindowDc dc(lender.get());
    if (!dc) return 0;
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(dc.get(), formats.front(), sizeof pfd, &pfd);
    if (!SetPixelFormat(dc.get(), formats.front(), &pfd)) return 0;
    HGLRC context = wgl.create_context(dc.get());
    if (!context) return 0;
    int found = 0;
    if (wgl.make_current(dc.get(), context)) {
        auto extensions = wgl.extension<GetExtensionsStringArbFn>("wglGetExtensionsStringARB");
        auto attributes = wgl.extension<GetPixelFormatAttribivFn>("wglGetPixelFormatAttribivARB");
        if (extensions && attributes &&
            renderer::has_extension(extensions(dc.get()), "WGL_ARB_pixel_format")) {
            for (int format : formats) {
                int method = 0;
                if (attributes(dc.get(), format, 0, 1, &wgl_swap_method, &method) &&
                    method == wgl_swap_copy) {
                    found = format;
                    break;
                }
            }
        }
        wgl.make_current(nullptr, nullptr);
    }
    wgl.delete_context(context);
    return found;
}

}  // namespace

common::Result<PixelFormatChoice, std::string> choose_pixel_format(
    const Wgl& wgl, HDC dc, const runner::GlRequest& request) {
    SetLastError(0);
    const std::vector<int> formats = matching_formats(dc, request);
    if (formats.empty()) {
        // An error while listing counts the same as a list without a match.
        const DWORD code = GetLastError();
        std::string why = "no listed pixel format matches";
        if (code != 0) why += ": " + system_error_text(code);
        return common::Unexpected{std::move(why)};
    }
    if (const int copying = first_swap_copy(wgl, formats)) return PixelFormatChoice{copying, true};
    return PixelFormatChoice{formats.front(), false};
}

}  // namespace win32
