#pragma once
// The tool's command line:
//   velomire-render-frame [--size WxH] [--scale S] [--zoom Z] [--theme dark|light] [--time T]
//                         --out FILE.png
#include <string>
#include <vector>

#include "common/result.hpp"
#include "view/testing/headless_frame.hpp"

namespace render_frame {

struct FrameOptions {
    view::testing::FrameSetup frame;  // zoom 0.2 to 5.0, as the keyboard zoom
    std::string out;
};

common::Result<FrameOptions, std::string> parse_options(const std::vector<std::string>& args);

}  // namespace render_frame
