/*
 * Turns the seat's Wayland events into calls on the layer's handler. The C listeners recover the
 * `Seat` from their data pointer and forward to it or to its `Keyboard`, which turns key codes and
 * due repeats into events. Capabilities decide when the keyboard and pointer objects exist.
 * Pointer positions pass only while `over_window_` is set, which an enter decides and a leave or
 * the loss of the pointer clears. An enter also sets the cursor image, since the compositor wants
 * that done with the enter's serial.
 */
#include "wayland/seat.hpp"

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cstdlib>

#include "wayland/wayland_layer.hpp"
#include "wayland/wayland_window.hpp"

namespace wayland {

namespace {

// `data` is the `this` given when the listeners were added, so the seat must stay at one address
// for as long as its proxies live.
Seat& seat_of(void* data) {
    return *static_cast<Seat*>(data);
}

void on_capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    seat_of(data).capabilities(capabilities);
}
void on_seat_name(void*, wl_seat*, const char*) {}
// Listener members are filled by position, in the order of the protocol's events.
const wl_seat_listener seat_listener = {&on_capabilities, &on_seat_name};

void on_keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
               std::uint32_t size) {
    seat_of(data).keyboard().keymap(format, fd, size);
}
void on_keyboard_enter(void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {
    seat_of(data).focus(true);
}
void on_keyboard_leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    seat_of(data).focus(false);
}
// The two unnamed numbers are the serial and the time; the time passed on with a key is the
// layer's clock instead.
void on_key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
            std::uint32_t state) {
    seat_of(data).key(key, state);
}
void on_modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                  std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    seat_of(data).keyboard().modifiers(depressed, latched, locked, group);
}
void on_repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    seat_of(data).keyboard().repeat_info(rate, delay);
}
// libwayland aborts on an event whose listener member is null, so all six are set.
const wl_keyboard_listener keyboard_listener = {&on_keymap, &on_keyboard_enter, &on_keyboard_leave,
                                                &on_key,    &on_modifiers,      &on_repeat_info};

void on_pointer_enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                      wl_fixed_t x, wl_fixed_t y) {
    Seat& seat = seat_of(data);
    // Must come before the move: it sets `over_window_`, without which `pointer_moved` drops the
    // position. The enter carries a position of its own, so the runner learns it without waiting
    // for a motion.
    seat.pointer_entered(serial, surface);
    seat.pointer_moved(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void on_pointer_motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    seat_of(data).pointer_moved(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
// Entering sets the cursor; entering, moving and leaving tell the runner where the pointer is.
// The listener grows with libwayland's versions, so its other members stay null (events of
// versions above the one bound never come).
wl_pointer_listener make_pointer_listener() {
    wl_pointer_listener listener{};
    listener.enter = &on_pointer_enter;
    listener.leave = [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        seat_of(data).pointer_left();
    };
    listener.motion = &on_pointer_motion;
    // Buttons and scrolling are taken and ignored; the members still need functions, as their
    // events do arrive.
    listener.button = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                         std::uint32_t) {};
    listener.axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {};
    listener.frame = [](void*, wl_pointer*) {};
    listener.axis_source = [](void*, wl_pointer*, std::uint32_t) {};
    listener.axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {};
    listener.axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {};
    return listener;
}
const wl_pointer_listener pointer_listener = make_pointer_listener();

// The cursor size the desktop asks for (XCURSOR_SIZE, as every toolkit reads it), else 24.
int cursor_size() {
    const char* size = std::getenv("XCURSOR_SIZE");
    // Text that is no number gives 0 and so the default: "48" gives 48, "1000" is held to 256,
    // "abc" and "-5" give 24.
    const long asked = size ? std::strtol(size, nullptr, 10) : 0;
    return asked > 0 ? static_cast<int>(std::min(asked, 256L)) : 24;
}

}  // namespace

Seat::Seat(WaylandLayer& layer, wl_seat* seat, std::uint32_t name)
    : layer_(layer), seat_(seat), name_(name) {
    // The capabilities event that follows creates the keyboard and pointer; until then the seat
    // has neither.
    wl_seat_add_listener(seat_, &seat_listener, this);
}

// Dropped by hand rather than left to the members, so that the handler still hears that the
// pointer left.
Seat::~Seat() {
    drop_keyboard();
    drop_pointer();
}

void Seat::drop_keyboard() {
    // Without a keyboard object there is no key state to end, so repeated capability events
    // without a keyboard do nothing.
    if (!wl_keyboard_) return;
    wl_keyboard_.reset();
    // No leave event can come once the proxy is gone, so the keyboard state is told here, as on a
    // loss of focus.
    keyboard_.leave();
}

void Seat::drop_pointer() {
    if (!pointer_) return;
    pointer_.reset();
    // Stands in for the leave event that will no longer arrive; it reports nothing if the pointer
    // had already left.
    pointer_left();
}

// The event carries the full set of capabilities, not a change. An object is made only if there is
// none yet, so a repeated set keeps the present ones.
void Seat::capabilities(std::uint32_t capabilities) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (!keyboard) drop_keyboard();
    if (keyboard && !wl_keyboard_) {
        wl_keyboard_.reset(wl_seat_get_keyboard(seat_));
        wl_keyboard_add_listener(wl_keyboard_, &keyboard_listener, this);
    }
    if (!pointer) drop_pointer();
    if (pointer && !pointer_) {
        pointer_.reset(wl_seat_get_pointer(seat_));
        wl_pointer_add_listener(pointer_, &pointer_listener, this);
    }
}

void Seat::key(std::uint32_t key, std::uint32_t state) {
    // The keyboard takes the key even when there is no handler, so its state follows presses and
    // releases regardless.
    const auto event = keyboard_.key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED, layer_.now());
    if (event && layer_.handler()) layer_.handler()->key(*event);
}

void Seat::focus(bool entered) {
    // Only losing the focus needs work; entering changes nothing here.
    if (!entered) keyboard_.leave();
}

std::optional<runner::Clock::time_point> Seat::next_repeat() const {
    return keyboard_.next_repeat();
}

void Seat::repeat_keys(runner::Clock::time_point now) {
    // Hands on at most one repeat per call.
    if (const auto event = keyboard_.repeat(now); event && layer_.handler())
        layer_.handler()->key(*event);
}

void Seat::pointer_moved(double x, double y) {
    const WaylandWindow* window = layer_.window();
    // Positions over another surface, such as a decoration's, are relative to that surface and
    // would be wrong for the window.
    if (!over_window_ || !window || !layer_.handler()) return;
    layer_.handler()->pointer_moved(window->pixels_at(x, y));
}

void Seat::pointer_left() {
    // Makes a second call harmless: the handler hears of one departure once, as an empty position.
    if (!over_window_) return;
    over_window_ = false;
    if (layer_.handler()) layer_.handler()->pointer_moved(std::nullopt);
}

void Seat::pointer_entered(std::uint32_t serial, wl_surface* surface) {
    // Settled before the early returns below, so positions are reported even where no cursor can
    // be set.
    over_window_ = layer_.window() && surface == layer_.window()->surface();
    if (!pointer_ || !layer_.shm() || !layer_.compositor()) return;
    const int scale = layer_.window() ? layer_.window()->cursor_scale() : 1;
    // The theme is loaded again only when the scale changes. A size of 24 at scale 2 loads
    // 48-pixel images. A failed load leaves the theme null and is tried again at the next enter.
    if (!cursor_theme_ || cursor_scale_ != scale) {
        cursor_theme_.reset(wl_cursor_theme_load(std::getenv("XCURSOR_THEME"),
                                                 cursor_size() * scale, layer_.shm()));
        cursor_scale_ = scale;
    }
    if (!cursor_theme_) return;
    wl_cursor* cursor = wl_cursor_theme_get_cursor(cursor_theme_, "default");
    // Older cursor themes know the arrow only by this name.
    if (!cursor) cursor = wl_cursor_theme_get_cursor(cursor_theme_, "left_ptr");
    if (!cursor || cursor->image_count == 0) return;
    // Only the first image is shown, so an animated cursor stands still.
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    // Made once and reused for later enters.
    if (!cursor_surface_) cursor_surface_.reset(wl_compositor_create_surface(layer_.compositor()));
    if (!cursor_surface_) return;
    // A buffer whose size is not a multiple of its scale is a protocol error.
    const bool scaled = image->width % scale == 0 && image->height % scale == 0;
    // A 48 x 48 image at scale 2 is shown as 24 x 24 logical; a 25 x 25 one is not divisible and
    // is shown at scale 1.
    wl_surface_set_buffer_scale(cursor_surface_, scaled ? scale : 1);
    wl_surface_attach(cursor_surface_, buffer, 0, 0);
    // Damage is clipped to the surface, so this covers it whatever the image's size.
    wl_surface_damage(cursor_surface_, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(cursor_surface_);
    // The hotspot is in surface coordinates, so it is divided by the scale actually set: 8 pixels
    // at scale 2 become 4. The cast keeps the division signed.
    wl_pointer_set_cursor(pointer_, serial, cursor_surface_,
                          static_cast<std::int32_t>(image->hotspot_x) / (scaled ? scale : 1),
                          static_cast<std::int32_t>(image->hotspot_y) / (scaled ? scale : 1));
}

}  // namespace wayland
