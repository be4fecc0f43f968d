#pragma once
// Whether the program's own picture can go to the X server as it is, and how many rows one
// PutImage request carries: rules without a display, for the image present (image_present.*).
#include <cstddef>
#include <cstdint>

namespace x11 {

// What the server says of the window's visual and of its ZPixmap layout at the window's depth.
struct ImageFormat {
    bool lsb_first = true;  // the server's image byte order
    bool true_color = true;
    int depth = 24;
    int bits_per_pixel = 32;
    int scanline_pad = 32;
    std::uint32_t red_mask = 0xff0000, green_mask = 0xff00, blue_mask = 0xff;
};

// Whether pixels as freedesktop::OffscreenTarget writes them (the bytes blue, green, red, pad)
// are the server's own pixels of that visual, so that they can be read from shared memory or sent
// without conversion. Other layouts (another byte order, 24 bits per pixel, other masks) are left
// to EGL's own present.
bool takes_xrgb8888(const ImageFormat& format);

// The part of a rectangle `width` pixels wide that one PutImage request carries: whole rows where
// a row fits in the server's largest request (`max_request_bytes`, with BIG-REQUESTS where the
// server has it) and in a band of `max_band_bytes`, which bounds the memory a request is assembled
// in; else parts of a row. {0, 0} when not one pixel fits.
struct PutTile {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    friend bool operator==(const PutTile&, const PutTile&) = default;
};
PutTile put_tile(std::uint32_t width, std::size_t max_request_bytes, std::size_t max_band_bytes);

}  // namespace x11
