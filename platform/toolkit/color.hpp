#pragma once
// Colours: four 8-bit channels, sRGB (gamma-encoded), premultiplied alpha, from style to
// framebuffer.
#include <cstdint>

namespace toolkit {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    static constexpr Color32 transparent() { return {0, 0, 0, 0}; }
    constexpr bool is_opaque() const { return a == 255; }
    friend constexpr bool operator==(Color32, Color32) = default;
};

// Four floats, 0..1; used only for the clear colour.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

// sRGB transfer function (IEC 61966-2-1) on the 0..255 scale.
double linear_from_srgb8(std::uint8_t s);
std::uint8_t srgb8_from_linear(double l);

// Premultiplies an sRGB colour given with separate alpha, in linear light.
Color32 premultiply_srgb_unmultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                      std::uint8_t a);

// The runner's default clear colour: sRGB grey 12 at alpha 180, premultiplied -> (9, 9, 9, 180),
// as floats. Worked out once per process.
const Rgba& default_clear_color();

}  // namespace toolkit
