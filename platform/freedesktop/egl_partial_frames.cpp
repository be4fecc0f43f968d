/*
 * Finds out what the driver offers for partial frames and falls back step by step to whole ones.
 * choose() must run first: it sets the flags the other methods read, and running it for a new
 * surface resets them. Each frame then asks buffer_age() before drawing and calls swap() after it.
 * A query or damage swap that fails stays off until the next choose().
 */
#include "freedesktop/egl_partial_frames.hpp"

#include "freedesktop/egl_setup.hpp"
#include "freedesktop/swap_rect.hpp"
#include "renderer/extension_list.hpp"

namespace freedesktop {
namespace {

const char* damage_swap_name(EGLDisplay display) {
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (renderer::has_extension(extensions, "EGL_KHR_swap_buffers_with_damage"))
        return "eglSwapBuffersWithDamageKHR";
    if (renderer::has_extension(extensions, "EGL_EXT_swap_buffers_with_damage"))
        return "eglSwapBuffersWithDamageEXT";
    return nullptr;
}

}  // namespace

bool egl_swaps_with_damage(EGLDisplay display) {
    return damage_swap_name(display) != nullptr;
}

void EglPartialFrames::choose(EGLDisplay display, EGLConfig config, EGLSurface surface) {
    display_ = display;
    surface_ = surface;
    swapped_ = false;
    query_age_ =
        renderer::has_extension(eglQueryString(display, EGL_EXTENSIONS), "EGL_EXT_buffer_age");
    preserved_ = false;
    if (!query_age_) {
        EGLint type = 0;
        // The order matters: the configuration must carry the preserved bit before
        // eglSurfaceAttrib can accept EGL_BUFFER_PRESERVED, and the flag is set only if that call
        // succeeds too.
        preserved_ = eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &type) &&
                     (type & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) != 0 &&
                     eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    }
    swap_with_damage_ = nullptr;
    if (const char* name = damage_swap_name(display)) {
        swap_with_damage_ =
            reinterpret_cast<PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC>(eglGetProcAddress(name));
    }
}

int EglPartialFrames::buffer_age() {
    if (query_age_) {
        EGLint age = 0;
        if (eglQuerySurface(display_, surface_, EGL_BUFFER_AGE_EXT, &age)) return age;
        query_age_ = false;  // not asked again: frames are drawn whole from now on
        return 0;
    }
    // A preserved buffer still holds the frame just swapped, hence age 1; before the first swap
    // there is no such frame, hence 0.
    return preserved_ && swapped_ ? 1 : 0;
}

common::Result<void, std::string> EglPartialFrames::swap(const toolkit::PixelRect& changed,
                                                         runner::PixelSize surface) {
    swapped_ = true;
    if (swap_with_damage_) {
        const SwapRect r = swap_rect(changed, surface);
        EGLint rect[4] = {r.x, r.y, r.width, r.height};
        // On failure control falls through to eglSwapBuffers below, so this same frame is still
        // presented.
        if (swap_with_damage_(display_, surface_, rect, 1)) return {};
        swap_with_damage_ = nullptr;  // whole swaps from now on
    }
    if (!eglSwapBuffers(display_, surface_))
        return common::Unexpected{egl_failed("eglSwapBuffers")};
    return {};
}

}  // namespace freedesktop
