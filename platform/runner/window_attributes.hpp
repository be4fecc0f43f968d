#pragma once
#include <string>
#include <string_view>

#include "runner/settings.hpp"
#include "runner/window_layer.hpp"

namespace runner {

// The client size when the settings name none: physical pixels, whatever the scale.
inline constexpr PixelSize default_inner_size{800, 600};

// The window to create for these settings: the title falls back to the application name, the
// application id to the build's (runner/app_identity.hpp); the client size is resolved here, held
// within the minimum and maximum and within what both window systems can hold, and centring takes
// the place of a set position.
WindowAttributes window_attributes(std::string_view app_name, const Settings& settings);

// The pixel-format template asked for, as every OpenGL layer states it in error details.
std::string describe_request(const GlRequest& request);

}  // namespace runner
