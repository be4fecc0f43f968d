#include "x11/xft_dpi.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
        // Only the lines that can name Xft.dpi are parsed; the resource manager's rules hold.
        {"Xft.dpi: 96\nXft.dpi: 144\n", 1.5},   // the last line of a name wins
        {".Xft.dpi: 96\nXft.dpi: 144\n", 1.5},  // a leading '.' binds nothing
        {"Xft..dpi: 144\n", 1.5},
        {"Xft*.dpi: 144\n", 1.5},
        {"Xft.dpi: 192\n*dpi: 144\n", 2.0},  // the more specific name wins whatever the order
        {"?.dpi: 144\n", 1.5},
        {"Xft.?: 144\n", 1.0},  // "?" never stands for the last component
        {"Xft.Dpi: 144\n", 1.5},      // the class
        {"Xft.dpi: \\\n144\n", 1.5},  // continued on the next line
        {"dpi: 144\n", 1.0},
        {"a.Xft.dpi: 144\n", 1.0},
        {"Xft.dpi.x: 144\n", 1.0},
        {"! Xft.dpi: 144\n", 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(x11::scale_from_resources(c.resources), c.scale) << c.resources;
    }
}

TEST(XftDpi, DirectivesInTheDatabaseAreNotFollowed) {
    // Any client can write the root window's database: an #include would make the resource
    // manager read whatever file it names (or wait forever on a FIFO).
    char path[] = "/tmp/velomire-xft-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char included[] = "Xft.dpi: 192\n";
    ASSERT_EQ(write(fd, included, sizeof included - 1), static_cast<ssize_t>(sizeof included - 1));
    close(fd);
    EXPECT_EQ(x11::scale_from_resources(std::string("#include \"") + path + "\"\n"), 1.0);
    unlink(path);
}

TEST(XftDpi, ALargeDatabaseKeepsOnlyWhatCanMatter) {
    std::string resources;
    for (int i = 0; resources.size() < (4u << 20); ++i)
        resources += "junk" + std::to_string(i) + ".dpi: 1\nXft.dpi: 144\n";
    EXPECT_EQ(x11::dpi_resource_lines(resources), "Xft.dpi: 144\n");
    EXPECT_DOUBLE_EQ(x11::scale_from_resources(resources), 1.5);
}

TEST(XftDpi, ParseDpiTrimsBlanksOnly) {
    EXPECT_EQ(x11::parse_dpi(" 144\t"), 144.0);
    EXPECT_EQ(x11::parse_dpi(""), std::nullopt);
    EXPECT_EQ(x11::parse_dpi("nan"), std::nullopt);
    EXPECT_EQ(x11::parse_dpi("1 44"), std::nullopt);
}

}  // namespace
