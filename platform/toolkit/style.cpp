/*
 * Maps a theme to one of two static styles, built on the first call and sharing Style's default
 * spacing and margin.
 */
#include "toolkit/style.hpp"

namespace toolkit {

const Style& style_of(Theme theme) {
    static const Style dark{
        .panel_fill = {27, 27, 27, 255},
        .strong_text = {255, 255, 255, 255},
    };
    static const Style light{
        .panel_fill = {248, 248, 248, 255},
        .strong_text = {0, 0, 0, 255},
    };
    return theme == Theme::dark ? dark : light;
}

}  // namespace toolkit
