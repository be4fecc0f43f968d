#pragma once
// Partial frames on an EGL window surface, for the X11 and Wayland layers: what the back buffer
// holds before a frame (its age where the driver tells it, else a preserved buffer where the
// configuration can keep one) and a swap that names the changed rectangle where the driver takes
// one. Where the driver offers neither, frames are drawn and swapped whole.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "common/result.hpp"
#include "runner/settings.hpp"
#include "toolkit/damage.hpp"

namespace freedesktop {

// Whether the display's driver can swap a changed rectangle alone.
bool egl_swaps_with_damage(EGLDisplay display);

class EglPartialFrames {
  public:
    // Chooses for `surface`, made on `config`; asks the driver once, with the surface current.
    void choose(EGLDisplay display, EGLConfig config, EGLSurface surface);

    // Whether frames can be drawn or presented in part: a buffer age, a preserved buffer or a
    // swap that names the changed rectangle.
    bool presents_part() const { return query_age_ || preserved_ || swap_with_damage_; }
    // How many swaps ago the back buffer's picture was current; 0 when unknown. A driver that
    // fails to say is not asked again.
    int buffer_age();
    // Swaps, naming `changed` (top-left origin, possibly empty) of a `surface`-sized frame where
    // the driver takes it. A damage swap that fails is not tried again: whole swaps from then on.
    common::Result<void, std::string> swap(const toolkit::PixelRect& changed,
                                           runner::PixelSize surface);

  private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    bool query_age_ = false;
    bool preserved_ = false;
    bool swapped_ = false;
    PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC swap_with_damage_ = nullptr;
};

}  // namespace freedesktop
