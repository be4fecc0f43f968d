/*
 * Settles once per surface which ways of presenting part of a frame the driver offers, then serves
 * each frame from that choice. Between calls to choose(), the state only ever loses abilities: a
 * failed age query or damage swap clears its flag or pointer, and later frames go the whole way.
 * buffer_age() also leans on swap() having run, because a preserved buffer holds nothing before
 * the first one.
 */
#include "egl/egl_partial_frames.hpp"

#include "egl/egl_errors.hpp"
#include "renderer/extension_list.hpp"
#include "runner/swap_rect.hpp"

namespace egl {
namespace {

const char* damage_swap_name(const Api& api, Display display) {
    const char* list = api.query_string(display, extensions);
    // The KHR name wins when both are listed; the name returned must match the extension found,
    // since it is what gets looked up.
    if (renderer::has_extension(list, "EGL_KHR_swap_buffers_with_damage"))
        return "eglSwapBuffersWithDamageKHR";
    if (renderer::has_extension(list, "EGL_EXT_swap_buffers_with_damage"))
        return "eglSwapBuffersWithDamageEXT";
    return nullptr;
}

}  // namespace

bool swaps_with_damage(const Api& api, Display display) {
    return damage_swap_name(api, display) != nullptr;
}

void PartialFrames::choose(const Api& api, Display display, Config config, Surface surface) {
    // Only the address is kept, so the table must outlive every later buffer_age() and swap().
    api_ = &api;
    display_ = display;
    surface_ = surface;
    swapped_ = false;
    query_age_ =
        renderer::has_extension(api.query_string(display, extensions), "EGL_EXT_buffer_age");
    preserved_ = false;
    if (!query_age_) {
        Int type = 0;
        // The surface is asked to preserve its buffer only if the configuration has the bit; a
        // refusal leaves preserved_ false.
        preserved_ = api.get_config_attrib(display, config, surface_type, &type) &&
                     (type & swap_behavior_preserved_bit) != 0 &&
                     api.surface_attrib(display, surface, swap_behavior, buffer_preserved);
    }
    // Cleared first, so a pointer found for an earlier display cannot survive a new choice.
    swap_with_damage_ = nullptr;
    if (const char* name = damage_swap_name(api, display))
        swap_with_damage_ = reinterpret_cast<SwapBuffersWithDamageFn>(api.get_proc_address(name));
}

int PartialFrames::buffer_age() {
    if (query_age_) {
        Int age = 0;
        if (api_->query_surface(display_, surface_, egl::buffer_age, &age)) return age;
        query_age_ = false;  // not asked again: frames are drawn whole from now on
        return 0;
    }
    return preserved_ && swapped_ ? 1 : 0;
}

common::Result<void, std::string> PartialFrames::swap(const toolkit::PixelRect& changed,
                                                      runner::PixelSize surface) {
    swapped_ = true;
    if (swap_with_damage_) {
        const runner::SwapRect r = runner::swap_rect(changed, surface);
        const Int rect[4] = {r.x, r.y, r.width, r.height};
        if (swap_with_damage_(display_, surface_, rect, 1)) return {};
        // Falls through to the whole swap below, so this frame is still presented.
        swap_with_damage_ = nullptr;  // whole swaps from now on
    }
    if (!api_->swap_buffers(display_, surface_))
        return common::Unexpected{failed(*api_, "eglSwapBuffers")};
    return {};
}

}  // namespace egl
