#pragma once
// EGL as the core reaches it: its types, the few constants it uses and a table of the functions it
// calls, which each system fills (linked on Linux, loaded by name on Windows, made up in tests).
// The names are declared here rather than taken from EGL's headers, which the Windows cross
// compiler does not ship. The project builds only 64-bit programs, whose Windows ABI has one
// calling convention, so the table's pointers need none of their own.
#include <cstdint>

namespace egl {

using Display = void*;
using Config = void*;
using Context = void*;
using Surface = void*;
using Int = std::int32_t;
using Boolean = unsigned int;
using Enum = unsigned int;
// A native window as eglCreateWindowSurface takes it: an X11 window id, a wl_egl_window or an
// HWND, each of which fits.
using NativeWindow = std::uintptr_t;

inline constexpr Display no_display = nullptr;
inline constexpr Context no_context = nullptr;
inline constexpr Surface no_surface = nullptr;

inline constexpr Int success = 0x3000;
inline constexpr Int none = 0x3038;
inline constexpr Int alpha_size = 0x3021;
inline constexpr Int blue_size = 0x3022;
inline constexpr Int green_size = 0x3023;
inline constexpr Int red_size = 0x3024;
inline constexpr Int depth_size = 0x3025;
inline constexpr Int stencil_size = 0x3026;
inline constexpr Int config_caveat = 0x3027;
inline constexpr Int native_visual_id = 0x302E;
inline constexpr Int samples = 0x3031;
inline constexpr Int surface_type = 0x3033;
inline constexpr Int renderable_type = 0x3040;
inline constexpr Int slow_config = 0x3050;
inline constexpr Int extensions = 0x3055;
inline constexpr Int draw = 0x3059;
inline constexpr Int swap_behavior = 0x3093;
inline constexpr Int buffer_preserved = 0x3094;
inline constexpr Int context_client_version = 0x3098;
inline constexpr Int buffer_age = 0x313D;  // EGL_EXT_buffer_age

inline constexpr Int window_bit = 0x0004;
inline constexpr Int swap_behavior_preserved_bit = 0x0400;
inline constexpr Int opengl_es2_bit = 0x0004;
inline constexpr Int opengl_bit = 0x0008;

inline constexpr Enum opengl_es_api = 0x30A0;
inline constexpr Enum opengl_api = 0x30A2;

inline constexpr Enum platform_x11 = 0x31D5;      // EGL_PLATFORM_X11_EXT
inline constexpr Enum platform_wayland = 0x31D8;  // EGL_PLATFORM_WAYLAND_EXT

// The entry points of EGL 1.4 that the core calls; a table is usable only when every one is set.
// Extensions (platform displays and surfaces, swaps with damage) are looked up through
// `get_proc_address`.
struct Api {
    Int (*get_error)() = nullptr;
    const char* (*query_string)(Display, Int name) = nullptr;
    void* (*get_proc_address)(const char* name) = nullptr;
    Display (*get_display)(void* native) = nullptr;
    Boolean (*initialize)(Display, Int* major, Int* minor) = nullptr;
    // Null where the display is never terminated (see the table that leaves it out).
    Boolean (*terminate)(Display) = nullptr;
    Boolean (*bind_api)(Enum api) = nullptr;
    Boolean (*choose_config)(Display, const Int* attributes, Config* configs, Int size,
                             Int* count) = nullptr;
    Boolean (*get_config_attrib)(Display, Config, Int attribute, Int* value) = nullptr;
    Context (*create_context)(Display, Config, Context share, const Int* attributes) = nullptr;
    Boolean (*destroy_context)(Display, Context) = nullptr;
    Surface (*create_window_surface)(Display, Config, NativeWindow window,
                                     const Int* attributes) = nullptr;
    Boolean (*destroy_surface)(Display, Surface) = nullptr;
    Boolean (*make_current)(Display, Surface draw, Surface read, Context) = nullptr;
    Context (*get_current_context)() = nullptr;
    Surface (*get_current_surface)(Int which) = nullptr;
    Boolean (*swap_buffers)(Display, Surface) = nullptr;
    Boolean (*swap_interval)(Display, Int interval) = nullptr;
    Boolean (*query_surface)(Display, Surface, Int attribute, Int* value) = nullptr;
    Boolean (*surface_attrib)(Display, Surface, Int attribute, Int value) = nullptr;

    // Whether every entry point the core calls is there (`terminate` may be left out).
    bool complete() const {
        return get_error && query_string && get_proc_address && get_display && initialize &&
               bind_api && choose_config && get_config_attrib && create_context &&
               destroy_context && create_window_surface && destroy_surface && make_current &&
               get_current_context && get_current_surface && swap_buffers && swap_interval &&
               query_surface && surface_attrib;
    }
};

// Extensions, as `get_proc_address` returns them.
using GetPlatformDisplayFn = Display (*)(Enum platform, void* native, const Int* attrs);
using CreatePlatformWindowSurfaceFn = Surface (*)(Display, Config, void* native, const Int* attrs);
using SwapBuffersWithDamageFn = Boolean (*)(Display, Surface, const Int* rects, Int count);

}  // namespace egl
