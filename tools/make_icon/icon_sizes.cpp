// Makes the icon's derived images from the 512-pixel art with the runner's own Lanczos-3 resize:
// OUT_DIR/icon-<side>.png for every prebuilt side, and OUT_DIR/velomire.ico (the executable's
// icon group) from those same PNGs. The results are checked in; a native test remakes them and
// fails on any pixel that differs.
//
// Usage: velomire_icon_sizes ART.png OUT_DIR
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/icon/ico_file.hpp"
#include "runner/icon/icon_sides.hpp"
#include "runner/icon/lanczos_resize.hpp"
#include "runner/icon/png_decode.hpp"
#include "runner/icon/png_encode.hpp"

namespace {

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!bytes.empty() && file.flush()) return true;
    std::fprintf(stderr, "velomire_icon_sizes: could not write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: velomire_icon_sizes ART.png OUT_DIR\n", stderr);
        return 2;
    }
    std::ifstream art_file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> art_png((std::istreambuf_iterator<char>(art_file)),
                                            std::istreambuf_iterator<char>());
    const runner::icon::Image art = runner::icon::decode_png(art_png);
    if (!runner::icon::has_pixels(art)) {
        std::fprintf(stderr, "velomire_icon_sizes: %s is not a PNG\n", argv[1]);
        return 1;
    }
    const std::string out_dir = argv[2];
    std::vector<std::vector<std::uint8_t>> ico_pngs;
    for (const int side : runner::icon::prebuilt_sides) {
        const auto png = runner::icon::encode_png(runner::icon::resize_lanczos3(art, side));
        if (!write_file(out_dir + "/icon-" + std::to_string(side) + ".png", png)) return 1;
        for (const int ico_side : runner::icon::ico_sides)
            if (ico_side == side) ico_pngs.push_back(png);
    }
    return write_file(out_dir + "/velomire.ico", runner::icon::ico_file(ico_pngs)) ? 0 : 1;
}
