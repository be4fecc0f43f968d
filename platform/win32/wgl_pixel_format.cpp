#include "win32/wgl_pixel_format.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "renderer/extension_list.hpp"
#include "runner/limits.hpp"
#include "win32/format_choice.hpp"
#include "win32/handles.hpp"
#include "win32/text.hpp"

namespace win32 {

namespace {

// From WGL_ARB_pixel_format and WGL_ARB_multisample.
constexpr int wgl_number_pixel_formats = 0x2000;
constexpr int wgl_draw_to_window = 0x2001;
constexpr int wgl_acceleration = 0x2003;
constexpr int wgl_swap_method = 0x2007;
constexpr int wgl_support_opengl = 0x2010;
constexpr int wgl_double_buffer = 0x2011;
constexpr int wgl_pixel_type = 0x2013;
constexpr int wgl_red_bits = 0x2015;
constexpr int wgl_green_bits = 0x2017;
constexpr int wgl_blue_bits = 0x2019;
constexpr int wgl_alpha_bits = 0x201B;
constexpr int wgl_depth_bits = 0x2022;
constexpr int wgl_stencil_bits = 0x2023;
constexpr int wgl_no_acceleration = 0x2025;
constexpr int wgl_generic_acceleration = 0x2026;
constexpr int wgl_swap_copy = 0x2029;
constexpr int wgl_type_rgba = 0x202B;
constexpr int wgl_sample_buffers = 0x2041;
constexpr int wgl_samples = 0x2042;
using GetPixelFormatAttribivFn = BOOL(WINAPI*)(HDC, int format, int layer, UINT count,
                                               const int* attributes, int* values);

// Whether a listed format gives what `request` asks for.
bool matches_request(const PIXELFORMATDESCRIPTOR& pfd, const runner::GlRequest& request) {
    constexpr DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    return (pfd.dwFlags & needed) == needed && pfd.iPixelType == PFD_TYPE_RGBA &&
           pfd.cRedBits == 8 && pfd.cGreenBits == 8 && pfd.cBlueBits == 8 && pfd.cAlphaBits == 8 &&
           pfd.cDepthBits == request.depth_bits && pfd.cStencilBits == request.stencil_bits;
}

// The descriptor's flags tell only the system's software renderer apart (generic, not
// accelerated); the driver's own formats and generic accelerated ones both count as full here.
Acceleration legacy_acceleration(DWORD flags) {
    const bool software = (flags & PFD_GENERIC_FORMAT) && !(flags & PFD_GENERIC_ACCELERATED);
    return software ? Acceleration::none : Acceleration::full;
}

// Every format DescribePixelFormat lists, in the display's order (index i + 1). An error while
// listing ends the list.
std::vector<FormatTraits> described_formats(HDC dc, const runner::GlRequest& request) {
    std::vector<FormatTraits> formats;
    PIXELFORMATDESCRIPTOR pfd{};
    const int count = DescribePixelFormat(dc, 1, sizeof pfd, nullptr);
    for (int i = 1; i <= count; ++i) {
        if (!DescribePixelFormat(dc, i, sizeof pfd, &pfd)) break;
        formats.push_back(
            {matches_request(pfd, request), legacy_acceleration(pfd.dwFlags), 0, false});
    }
    return formats;
}

Acceleration arb_acceleration(int value) {
    if (value == wgl_no_acceleration) return Acceleration::none;
    if (value == wgl_generic_acceleration) return Acceleration::generic;
    return Acceleration::full;
}

// What WGL_ARB_pixel_format (and WGL_ARB_multisample, if listed) says of the formats.
class ArbAttributes {
  public:
    ArbAttributes(HDC dc, GetPixelFormatAttribivFn get, bool multisample)
        : dc_(dc), get_(get), multisample_(multisample) {}

    // All formats the extension lists, described ones and those only it knows (often the
    // multisampled ones), or 0 when it does not say.
    int count() const {
        int n = 0;
        // Any format may be named for this attribute; some drivers check that it exists.
        return get_(dc_, 1, 0, 1, &wgl_number_pixel_formats, &n) ? n : 0;
    }

    // Acceleration, swap method and samples of a format DescribePixelFormat listed: its
    // descriptor's match stands, since a window's format is set by it. Unread values stay as
    // they were.
    void refine(int index, FormatTraits& f) const {
        const int asked[] = {wgl_acceleration, wgl_swap_method};
        int values[2] = {};
        if (get_(dc_, index, 0, 2, asked, values)) {
            f.acceleration = arb_acceleration(values[0]);
            f.swap_copy = values[1] == wgl_swap_copy;
        }
        f.samples = samples(index);
    }

    // A format only the extension lists, read whole; unusable if it cannot be read.
    FormatTraits read(int index, const runner::GlRequest& request) const {
        static constexpr int asked[] = {wgl_draw_to_window, wgl_support_opengl, wgl_double_buffer,
                                        wgl_pixel_type,     wgl_red_bits,       wgl_green_bits,
                                        wgl_blue_bits,      wgl_alpha_bits,     wgl_depth_bits,
                                        wgl_stencil_bits};
        std::array<int, std::size(asked)> v{};
        FormatTraits f;
        if (!get_(dc_, index, 0, static_cast<UINT>(v.size()), asked, v.data())) return f;
        f.usable = v[0] && v[1] && v[2] && v[3] == wgl_type_rgba && v[4] == 8 && v[5] == 8 &&
                   v[6] == 8 && v[7] == 8 && v[8] == request.depth_bits &&
                   v[9] == request.stencil_bits;
        refine(index, f);
        return f;
    }

  private:
    std::uint32_t samples(int index) const {
        if (!multisample_) return 0;
        const int asked[] = {wgl_sample_buffers, wgl_samples};
        int values[2] = {};
        if (!get_(dc_, index, 0, 2, asked, values) || values[0] <= 0 || values[1] <= 0) return 0;
        return static_cast<std::uint32_t>(values[1]);
    }

    HDC dc_;
    GetPixelFormatAttribivFn get_;
    bool multisample_;
};

// Reads what DescribePixelFormat does not say through WGL_ARB_pixel_format, which needs a current
// context: a hidden window of its own lends one, set to `lender_format` (a window's format is set
// once). DescribePixelFormat's PFD_SWAP_COPY is not used.
// Workaround(Wine): Wine never sets PFD_SWAP_COPY, even for formats whose swaps copy.
// Where the extension cannot be reached the formats stay as described.
void read_arb_attributes(const Wgl& wgl, int lender_format, const runner::GlRequest& request,
                         std::vector<FormatTraits>& formats) {
    UniqueHwnd lender(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
    if (!lender) return;
    const UniqueDc dc = window_dc(lender.get());
    if (!dc) return;
    PIXELFORMATDESCRIPTOR pfd{};
    DescribePixelFormat(dc.get(), lender_format, sizeof pfd, &pfd);
    if (!SetPixelFormat(dc.get(), lender_format, &pfd)) return;
    HGLRC context = wgl.create_context(dc.get());
    if (!context) return;
    if (wgl.make_current(dc.get(), context)) {
        auto extensions = wgl.extension<GetExtensionsStringArbFn>("wglGetExtensionsStringARB");
        auto get = wgl.extension<GetPixelFormatAttribivFn>("wglGetPixelFormatAttribivARB");
        const char* listed = extensions ? extensions(dc.get()) : nullptr;
        if (get && renderer::has_extension(listed, "WGL_ARB_pixel_format")) {
            const ArbAttributes arb(dc.get(), get,
                                    renderer::has_extension(listed, "WGL_ARB_multisample"));
            for (std::size_t i = 0; i < formats.size(); ++i)
                if (formats[i].usable) arb.refine(static_cast<int>(i) + 1, formats[i]);
            // Only with samples asked for: without, the choice stays among the described
            // formats, as it always was. Under Wine the count comes from the X server's list,
            // so what is read beyond the described ones is bounded like any other list.
            if (request.multisampling > 0) {
                const std::size_t described = formats.size();
                const std::size_t count = static_cast<std::size_t>(std::max(arb.count(), 0));
                const std::size_t last =
                    std::min(count, described + runner::limits::max_list_entries);
                for (std::size_t i = described; i < last; ++i)
                    formats.push_back(arb.read(static_cast<int>(i) + 1, request));
            }
        }
        wgl.make_current(nullptr, nullptr);
    }
    wgl.delete_context(context);
}

}  // namespace

common::Result<PixelFormatChoice, std::string> choose_pixel_format(
    const Wgl& wgl, HDC dc, const runner::GlRequest& request) {
    SetLastError(0);
    std::vector<FormatTraits> formats = described_formats(dc, request);
    const auto first_match = std::find_if(formats.begin(), formats.end(),
                                          [](const FormatTraits& f) { return f.usable; });
    if (first_match == formats.end()) {
        // An error while listing counts the same as a list without a match.
        const DWORD code = GetLastError();
        std::string why = "no listed pixel format matches";
        if (code != 0) why += ": " + system_error_text(code);
        return common::Unexpected{std::move(why)};
    }
    read_arb_attributes(wgl, static_cast<int>(first_match - formats.begin()) + 1, request, formats);
    const std::optional<std::size_t> chosen = choose_format(formats, request);
    if (!chosen)
        return common::Unexpected{
            std::string("no listed pixel format has the multisampling or acceleration asked for")};
    return PixelFormatChoice{static_cast<int>(*chosen) + 1, formats[*chosen].swap_copy};
}

}  // namespace win32
