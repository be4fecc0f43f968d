#pragma once
// Frames that a Wayland program presents itself, without EGL: a measuring probe stands in front of
// libwayland's wl_proxy_marshal_flags, passes every request on unchanged, and counts a
// wl_surface.commit that follows a wl_surface.attach of a buffer. EGL's own presents commit too;
// they are counted at their swap, so commits inside one are not counted again.
#if __has_include(<wayland-util.h>)
#define SURFACE_COMMITS 1
#include <wayland-util.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>

struct wl_proxy;

namespace surface_commits {

using MarshalArray = wl_proxy* (*)(wl_proxy*, std::uint32_t, const wl_interface*, std::uint32_t,
                                   std::uint32_t, wl_argument*);

// Raised around a present of EGL's own.
inline thread_local int inside_egl_present = 0;

// Passes one request on through `marshal_array` (libwayland's wl_proxy_marshal_array_flags);
// `presented` tells whether it presented a frame.
inline wl_proxy* forward(MarshalArray marshal_array, wl_proxy* proxy, std::uint32_t opcode,
                         const wl_interface* interface, std::uint32_t version, std::uint32_t flags,
                         va_list ap, bool* presented) {
    // A proxy's interface has no getter: it is the first member of every libwayland proxy.
    const wl_interface* own = *reinterpret_cast<const wl_interface* const*>(proxy);
    wl_argument args[20]{};
    int n = 0;
    // The request's arguments as libwayland reads them from its signature ('?' and the version
    // digits carry no argument).
    for (const char* c = own->methods[opcode].signature; *c && n < 20; ++c) {
        switch (*c) {
            case 'i':
            case 'h':
                args[n++].i = va_arg(ap, std::int32_t);
                break;
            case 'u':
                args[n++].u = va_arg(ap, std::uint32_t);
                break;
            case 'f':
                args[n++].f = va_arg(ap, wl_fixed_t);
                break;
            case 's':
                args[n++].s = va_arg(ap, const char*);
                break;
            case 'o':
            case 'n':
                args[n++].o = va_arg(ap, wl_object*);
                break;
            case 'a':
                args[n++].a = va_arg(ap, wl_array*);
                break;
            default:
                break;
        }
    }
    constexpr std::uint32_t attach = 1, commit = 6;  // wl_surface's requests
    static thread_local wl_proxy* attached = nullptr;
    *presented = false;
    if (inside_egl_present == 0 && std::strcmp(own->name, "wl_surface") == 0) {
        if (opcode == attach && args[0].o) {
            attached = proxy;
        } else if (opcode == commit && attached == proxy) {
            attached = nullptr;
            *presented = true;
        }
    }
    return marshal_array(proxy, opcode, interface, version, flags, args);
}

}  // namespace surface_commits
#endif
