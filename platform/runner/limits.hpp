#pragma once
// The one range for each quantity that arrives from another process: window-system events and
// properties, posted messages, D-Bus calls and signals, dropped data, UI Automation calls. Any of
// them may be forged, huge or malformed, so every window layer bounds a value where it arrives,
// with the functions and constants here, and all layers agree on what is too large or too small.
// What is done with a bounded value (a size across a scale change) is elsewhere
// (runner/scale_rounding.hpp).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runner/settings.hpp"

namespace runner::limits {

// Scale factor (DPI / 96): 0.25 to 8 (24 to 768 DPI), wider than any display sold. A value that
// is not a positive finite number says nothing and is ignored; one outside the range is clamped.
inline constexpr double min_scale_factor = 0.25;
inline constexpr double max_scale_factor = 8.0;
std::optional<double> scale_factor(double value);

// A side of the client area in physical pixels: 0 (minimised) to 32767, the largest size that
// X11 (16-bit signed coordinates) and Windows (which clamps to about that) can both hold.
inline constexpr std::uint32_t max_window_side = 32767;
PixelSize client_size(std::int64_t width, std::int64_t height);

// Where the pointer is, in physical pixels from the client area's top-left corner: the pixel that
// holds the point, each coordinate within -max_window_side .. max_window_side (a pointer may be
// just outside the window). Not a finite number: nothing is known.
std::optional<PixelPosition> pointer_position(double x, double y);

// Bytes of one property, resource database or dropped list read from another process.
inline constexpr std::size_t max_property_bytes = std::size_t{4} << 20;
// Entries of one list from another process (offered drop types, dropped paths, window states).
inline constexpr std::size_t max_list_entries = 1024;
// Bytes of a window title as the window system holds it (another program may have set it).
inline constexpr std::size_t max_title_bytes = 4096;

// Text from another process or the environment that the error line shows (a compositor's
// protocol error, a display's name): at most max_error_text_bytes of printable ASCII, every other
// byte a '?', so that nothing ends the one line early or reaches the terminal as a control
// sequence. Longer text is cut and ends in "...".
inline constexpr std::size_t max_error_text_bytes = 256;
std::string error_text(std::string_view text);

// Bytes of one D-Bus address taken from another process (a socket path is at most 108 bytes,
// three times that escaped, and a few of them may be listed).
inline constexpr std::size_t max_bus_address_bytes = 4096;
// Bytes of one accessibility event name a listener registered ("object:state-changed:focused"):
// the longest real one is a few dozen.
inline constexpr std::size_t max_event_name_bytes = 256;

// How long set-up waits for a display server's answer (a compositor's globals, the window's first
// configure) before it gives that server up: a peer that accepts the connection and never
// answers must not hang the program's start.
inline constexpr std::chrono::seconds max_setup_wait{10};

// How long one drain of an event or message queue may run before the loop draws the next frame,
// so that a peer that sends faster than the program reads can never stop the spinner.
inline constexpr std::chrono::milliseconds max_drain_time{8};
// How many events one drain takes at most, the same bound counted rather than timed.
inline constexpr int max_drain_events = 4096;
// Input events (keys, focus, actions) kept for one frame; more in one frame is a flood, not a
// person, and the rest of it is dropped so that what waits for the next frame stays bounded.
inline constexpr std::size_t max_frame_events = 1024;

// Key repeat as the window system sets it: 1 to 1000 repeats a second (a rate of 0 or less means
// keys do not repeat), after a delay of 0 to 10 s. A faster rate would be a flood, not a setting.
inline constexpr std::int32_t max_key_repeat_rate = 1000;
inline constexpr std::chrono::milliseconds max_key_repeat_delay{10000};
struct KeyRepeat {
    std::chrono::nanoseconds interval;  // between two repeats
    std::chrono::milliseconds delay;    // from the press to the first repeat
};
std::optional<KeyRepeat> key_repeat(std::int64_t rate_per_second, std::int64_t delay_ms);

// A display's refresh rate in frames per second, as the window system reports it: 20 to 1000, no
// display shows fewer or more. Anything else (0, which some systems report for "unknown",
// negative, NaN, absurd or no answer at all) says nothing, and 60, the commonest rate, stands in.
inline constexpr double min_refresh_rate = 20.0;
inline constexpr double max_refresh_rate = 1000.0;
inline constexpr double default_refresh_rate = 60.0;
double refresh_rate(std::optional<double> hz);
// The time between two refreshes at that rate.
std::chrono::nanoseconds refresh_period(double hz);

}  // namespace runner::limits
