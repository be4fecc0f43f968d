#include "x11/xft_dpi.hpp"

#include <gtest/gtest.h>

namespace {

TEST(XftDpi, ScaleFromResourceText) {
    struct Case {
        const char* resources;
        double scale;
    };
    const Case cases[] = {
        {"", 1.0},
        {"Xft.dpi:\t144\n", 1.5},
        {"Xft.dpi: 96\n", 1.0},
        {"Xft.dpi:\t192\nXft.antialias:\t1\n", 2.0},
        {"Xft.antialias:\t1\nXft.dpi:\t120\n", 1.25},
        {"*dpi: 144\n", 1.5},  // wildcards match as the resource manager has them
        {"Xft*dpi: 72\n", 0.75},
        {"Xft.dpi:\t109.5\n", 109.5 / 96.0},
        {"Xft.dpi: nonsense\n", 1.0},  // unusable values count as absent
        {"Xft.dpi: 0\n", 1.0},
        {"Xft.dpi: -96\n", 1.0},
        {"Xft.dpi: 144x\n", 1.0},
        {"Xft.dpi: inf\n", 1.0},
        {"Other.dpi: 144\n", 1.0},
        // Out of range: held to scale factors 0.25 .. 8.
        {"Xft.dpi: 9600\n", 8.0},
        {"Xft.dpi: 100000\n", 8.0},
        {"Xft.dpi: 1e308\n", 8.0},
        {"Xft.dpi: 1e-300\n", 0.25},
        {"Xft.dpi: 4.9e-324\n", 1.0},  // subnormal: the parser reports it out of range
        {"Xft.dpi: 0.001\n", 0.25},
        {"Xft.dpi: nan\n", 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(x11::scale_from_resources(c.resources), c.scale) << c.resources;
    }
}

TEST(XftDpi, ParseDpiTrimsBlanksOnly) {
    EXPECT_EQ(x11::parse_dpi(" 144\t"), 144.0);
    EXPECT_EQ(x11::parse_dpi(""), std::nullopt);
    EXPECT_EQ(x11::parse_dpi("nan"), std::nullopt);
    EXPECT_EQ(x11::parse_dpi("1 44"), std::nullopt);
}

}  // namespace
