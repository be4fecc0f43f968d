#pragma once
// Frames that the X11 layer presents itself, where EGL would send whole frames
// (platform/x11/image_present.*): each present that sends pixels ends with one GetInputFocus
// marker, sent with xcb_get_input_focus, which nothing else in the program sends that way (Xlib's
// XSync writes its own request, and Mesa's EGL and GLX never send it). A measuring probe stands in
// front of it and counts each call made outside an EGL present.
namespace image_presents {

// xcb_get_input_focus_cookie_t, without xcb's headers.
struct Cookie {
    unsigned int sequence;
};
using GetInputFocus = Cookie (*)(void* connection);

}  // namespace image_presents
