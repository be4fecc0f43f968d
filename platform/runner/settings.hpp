#pragma once
// Runner settings. Every field left unset means the window layer's default, stated beside it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(PixelSize, PixelSize) = default;
};

struct PixelPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(PixelPosition, PixelPosition) = default;
};

enum class WindowLevel : unsigned char { normal, always_on_bottom, always_on_top };

// An RGBA8 image, not premultiplied, row by row from the top.
struct IconImage {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Sizes and positions are physical pixels; a position is the window's outer top-left corner (its
// frame's, where it has one) on the desktop. What each window layer does with each setting:
// platform/runner/README.md.
struct WindowSettings {
    std::optional<std::string> title;           // unset: the application name
    std::optional<PixelPosition> position;      // unset: where the system puts new windows
    std::optional<PixelSize> inner_size;        // unset: 800 x 600 physical pixels
    std::optional<PixelSize> min_inner_size;    // unset: 0 x 0
    std::optional<PixelSize> max_inner_size;    // unset: unbounded
    std::optional<bool> clamp_size_to_monitor;  // unset: yes (acts only on a set size)
    std::optional<bool> fullscreen;             // unset: no
    std::optional<bool> maximized;              // unset: no
    std::optional<bool> resizable;              // unset: yes
    std::optional<bool> decorations;            // unset: title bar and borders
    std::optional<bool> close_button;           // unset: enabled
    std::optional<bool> minimize_button;        // unset: enabled
    std::optional<bool> maximize_button;        // unset: enabled
    std::optional<WindowLevel> window_level;    // unset: normal
    std::optional<bool> active;                 // unset: activated when first shown
    std::optional<bool> visible;                // unset: yes (shown after the first frame)
    std::optional<bool> drag_and_drop;          // unset: files may be dropped
    std::optional<bool> taskbar;                // unset: a taskbar button is shown
    std::optional<IconImage> icon;              // unset: the runner's default icon
    std::optional<std::string> app_id;          // unset: the build's id on X11, none on Windows
};

enum class HardwareAcceleration : unsigned char { required, preferred, off };

struct RenderSettings {
    bool vsync = true;                // swap interval 1
    std::uint16_t multisampling = 0;  // samples; 0 asks for no multisample buffer
    std::uint8_t depth_buffer = 0;    // bits
    std::uint8_t stencil_buffer = 0;  // bits
    HardwareAcceleration hardware_acceleration = HardwareAcceleration::preferred;
    bool dithering = true;
};

struct RunSettings {
    bool centered = false;  // on the monitor; takes the place of a set position
};

struct Settings {
    WindowSettings window;
    RenderSettings rendering;
    RunSettings run;
};

}  // namespace runner
