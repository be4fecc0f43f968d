#pragma once
// Partial frames on an EGL window surface: what the back buffer holds before a frame (its age
// where the driver tells it, else a preserved buffer where the configuration can keep one) and a
// swap that names the changed rectangle where the driver takes one. Where the driver offers
// neither, frames are drawn and swapped whole.
#include <string>

#include "common/result.hpp"
#include "egl/egl_api.hpp"
#include "runner/settings.hpp"
#include "toolkit/damage.hpp"

namespace egl {

// Whether the display's driver can swap a changed rectangle alone.
bool swaps_with_damage(const Api& api, Display display);

class PartialFrames {
  public:
    // Chooses for `surface`, made on `config`; asks the driver once, with the surface current.
    void choose(const Api& api, Display display, Config config, Surface surface);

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
    const Api* api_ = nullptr;
    Display display_ = no_display;
    Surface surface_ = no_surface;
    bool query_age_ = false;
    bool preserved_ = false;
    bool swapped_ = false;
    SwapBuffersWithDamageFn swap_with_damage_ = nullptr;
};

}  // namespace egl
