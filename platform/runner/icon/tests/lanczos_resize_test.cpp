#include "runner/icon/lanczos_resize.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

namespace runner::icon {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

Image filled(int width, int height, const std::function<Pixel(int x, int y)>& colour_at) {
    Image image{width, height, std::vector<std::uint8_t>(4u * width * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = colour_at(x, y);
            std::copy(p.begin(), p.end(), image.rgba.begin() + 4 * (y * width + x));
        }
    }
    return image;
}

Pixel at(const Image& image, int x, int y) {
    const auto i = static_cast<std::size_t>(4 * (y * image.width + x));
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

Image flat(int width, int height, const Pixel& colour) {
    Image image{width, height, std::vector<std::uint8_t>(4u * width * height)};
    for (std::size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = colour[i % 4];
    return image;
}

// The shrink factors of the icon sizes the window system asks for (whole and fractional), the
// same size, an upscale, and sources that are not square.
struct SizeCase {
    int source_width, source_height, side;
};
constexpr SizeCase kSizes[] = {
    {512, 512, 16}, {512, 512, 48}, {96, 96, 32}, {64, 64, 64},
    {20, 20, 64},   {300, 40, 24},  {1, 1, 7},    {7, 3, 1},
};

// The result is a square of the requested side, and since the weights of every output pixel sum
// to one, a flat colour stays exactly that colour, right up to the borders.
TEST(LanczosResize, AFlatColourStaysExactlyThatColourAtEverySize) {
    // Opaque, half covered, and the faintest alpha, where unpremultiplying is least forgiving.
    for (const Pixel& colour :
         {Pixel{200, 100, 50, 255}, Pixel{17, 201, 99, 128}, Pixel{250, 3, 77, 1}}) {
        for (const SizeCase& c : kSizes) {
            const Image out =
                resize_lanczos3(flat(c.source_width, c.source_height, colour), c.side);
            EXPECT_EQ(out, flat(c.side, c.side, colour))
                << "resizing " << c.source_width << "x" << c.source_height << " to " << c.side
                << ", colour " << +colour[0] << "," << +colour[1] << "," << +colour[2] << ","
                << +colour[3];
        }
    }
}

// Opaque red on the left, transparent white on the right. Filtering straight alpha would mix the
// hidden white into the edge; with premultiplied alpha every visible pixel stays pure red, and
// pixels beyond the kernel's reach stay fully transparent.
TEST(LanczosResize, TransparentAreasStayTransparentAndLeaveNoFringe) {
    const Image source = filled(512, 512, [](int x, int) {
        return x < 256 ? Pixel{255, 0, 0, 255} : Pixel{255, 255, 255, 0};
    });
    for (const int side : {16, 32, 48}) {
        const Image out = resize_lanczos3(source, side);
        const int kernel_reach = 3;  // radius 3 in output pixels when shrinking
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const Pixel p = at(out, x, y);
                if (x >= side / 2 + kernel_reach) {
                    ASSERT_EQ(p, (Pixel{0, 0, 0, 0})) << "at " << x << "," << y << " side " << side;
                } else if (p[3] > 0) {
                    ASSERT_EQ(p[0], 255) << "at " << x << "," << y << " side " << side;
                    ASSERT_EQ(p[1], 0) << "at " << x << "," << y << " side " << side;
                    ASSERT_EQ(p[2], 0) << "at " << x << "," << y << " side " << side;
                }
            }
        }
        EXPECT_EQ(at(out, 0, 0), (Pixel{255, 0, 0, 255}));
    }
}

// Sample centres must line up: a black-and-white split exactly in the middle shrinks to a
// split that is still symmetric, neither shifted by half a pixel nor smeared to one side.
TEST(LanczosResize, KeepsAnEdgeInTheMiddle) {
    const Image source = filled(512, 512, [](int x, int) {
        const std::uint8_t v = x < 256 ? 0 : 255;
        return Pixel{v, v, v, 255};
    });
    const int side = 32;
    const Image out = resize_lanczos3(source, side);
    for (int x = 0; x < side / 2; ++x) {
        const int left = at(out, x, 10)[0];
        const int right = at(out, side - 1 - x, 10)[0];
        EXPECT_NEAR(left + right, 255, 1) << "columns " << x << " and " << side - 1 - x;
    }
    EXPECT_EQ(at(out, 0, 10)[0], 0);
    EXPECT_EQ(at(out, side - 1, 10)[0], 255);
}

// Shrinking must take in every source pixel: one white column in three averages to a third of
// white everywhere. A kernel left at its unshrunk width skips columns and shows stripes instead.
TEST(LanczosResize, FineDetailAveragesOutInsteadOfAliasing) {
    const Image source = filled(512, 512, [](int x, int) {
        const std::uint8_t v = x % 3 == 2 ? 255 : 0;
        return Pixel{v, v, v, 255};
    });
    for (const int side : {16, 48}) {
        const Image out = resize_lanczos3(source, side);
        for (int x = 0; x < side; ++x) {
            EXPECT_NEAR(at(out, x, side / 2)[0], 85, 8) << "column " << x << " side " << side;
        }
    }
}

TEST(LanczosResize, IsTheIdentityAtTheSameSize) {
    const Image source = filled(40, 40, [](int x, int y) {
        return Pixel{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 6),
                     static_cast<std::uint8_t>((x ^ y) * 4),
                     static_cast<std::uint8_t>(x * y % 256)};
    });
    Image expected = source;
    // Colour under zero alpha carries nothing, and comes back as 0.
    for (std::size_t i = 0; i < expected.rgba.size(); i += 4) {
        if (expected.rgba[i + 3] == 0)
            expected.rgba[i] = expected.rgba[i + 1] = expected.rgba[i + 2] = 0;
    }
    EXPECT_EQ(resize_lanczos3(source, 40), expected);
}

TEST(LanczosResize, NothingToResizeGivesAnEmptyImage) {
    const Image pixel{1, 1, {1, 2, 3, 4}};
    EXPECT_EQ(resize_lanczos3(pixel, 0), Image{});
    EXPECT_EQ(resize_lanczos3(pixel, -16), Image{});
    EXPECT_EQ(resize_lanczos3(Image{}, 32), Image{});
    EXPECT_EQ(resize_lanczos3(Image{2, 2, {1, 2, 3, 4}}, 32), Image{});  // buffer too short
}

}  // namespace
}  // namespace runner::icon
