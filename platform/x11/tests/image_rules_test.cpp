// Which server layouts take the picture's pixels as they are, and how a part is cut into requests.
#include "x11/image_rules.hpp"

#include <gtest/gtest.h>

namespace x11 {
namespace {

TEST(ImageRules, OnlyTheLayoutThePictureIsWrittenInIsTaken) {
    const ImageFormat ordinary;
    EXPECT_TRUE(takes_xrgb8888(ordinary));
    ImageFormat padded_to_8 = ordinary;  // a row of 32-bit pixels needs no padding at all
    padded_to_8.scanline_pad = 8;
    EXPECT_TRUE(takes_xrgb8888(padded_to_8));

    struct Case {
        const char* what;
        ImageFormat format;
    };
    const auto with = [&](auto change) {
        ImageFormat f = ordinary;
        change(f);
        return f;
    };
    const Case refused[] = {
        {"big-endian server", with([](ImageFormat& f) { f.lsb_first = false; })},
        {"packed 24-bit pixels", with([](ImageFormat& f) { f.bits_per_pixel = 24; })},
        {"blue and red swapped", with([](ImageFormat& f) {
             f.red_mask = 0xff;
             f.blue_mask = 0xff0000;
         })},
        {"16-bit visual", with([](ImageFormat& f) {
             f.depth = 16;
             f.bits_per_pixel = 16;
             f.red_mask = 0xf800;
             f.green_mask = 0x07e0;
             f.blue_mask = 0x001f;
         })},
        {"30-bit colour", with([](ImageFormat& f) {
             f.depth = 30;
             f.red_mask = 0x3ff00000;
             f.green_mask = 0xffc00;
             f.blue_mask = 0x3ff;
         })},
        {"pseudo-colour", with([](ImageFormat& f) { f.true_color = false; })},
        {"64-bit scanline pad", with([](ImageFormat& f) { f.scanline_pad = 64; })},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(takes_xrgb8888(c.format)) << c.what;
}

TEST(ImageRules, RequestsCarryWholeRowsWhereTheyFitAndPartsOfRowsElse) {
    constexpr std::size_t band = 256 * 1024;
    struct Case {
        std::uint32_t width;
        std::size_t max_request;
        PutTile tile;
    };
    const Case cases[] = {
        // Without BIG-REQUESTS a request is at most 262140 bytes, 24 of them the header.
        {800, 262140, {800, 81}},
        // With it the band bounds the request: 262144 / 3200.
        {800, 16777212, {800, 81}},
        {100, 16777212, {100, 655}},
        // The widest window the limits allow still takes a row a request.
        {32767, 262140, {32767, 1}},
        // The smallest largest request the protocol allows (16 KiB): parts of a row.
        {8000, 16384, {4090, 1}},
        {1, 28, {1, 1}},
        {0, 262140, {}},
        {800, 27, {}},
        {800, 24, {}},
        {800, 0, {}},
    };
    for (const Case& c : cases) {
        const PutTile tile = put_tile(c.width, c.max_request, band);
        EXPECT_EQ(tile, c.tile) << c.width << " wide, requests of " << c.max_request << ": "
                                << tile.columns << " x " << tile.rows;
    }
}

}  // namespace
}  // namespace x11
