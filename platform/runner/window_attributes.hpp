#pragma once
#include <string>
#include <string_view>

#include "runner/settings.hpp"
#include "runner/window_layer.hpp"

namespace runner {

// The window to create for these settings: the title falls back to the application name.
WindowAttributes window_attributes(std::string_view app_name, const Settings& settings);

// The pixel-format template asked for, as every OpenGL layer states it in error details.
std::string describe_request(const GlRequest& request);

}  // namespace runner
