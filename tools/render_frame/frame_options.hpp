#pragma once
// The tool's command line:
//   velomire-render-frame [--size WxH] [--scale S] [--zoom Z] [--theme dark|light] [--time T]
//                         --out FILE.png
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "toolkit/style.hpp"

namespace render_frame {

struct FrameOptions {
    std::uint32_t width_px = 800;
    std::uint32_t height_px = 600;
    float scale = 1.0f;  // the display's DPI / 96
    float zoom = 1.0f;   // the keyboard zoom, 0.2 to 5.0
    toolkit::Theme theme = toolkit::Theme::dark;
    double time = 0.0;  // seconds on the frame clock
    std::string out;
};

common::Result<FrameOptions, std::string> parse_options(const std::vector<std::string>& args);

}  // namespace render_frame
