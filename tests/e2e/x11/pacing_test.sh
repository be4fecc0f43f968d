#!/bin/bash
# Frames paced to the display: Xvfb's swaps never wait, so a program that draws whenever a frame is
# due would draw thousands a second. Xvfb's mode carries no timing, so 60 Hz stands in. Frames are
# counted from outside, at each swap, by the preloaded swap_log probe; $SWAP_LOG_LIB names it.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
# The test machine may be shared, so near 60 is the benchmark's to show.
expect_paced_frames refresh

# Keys are still taken while frames are held: Ctrl and = (US "=" key, evdev keycode 21) zooms.
setxkbmap us
expect_arc_scale 1.0 "start: zoom 1.0"
xdotool key --clearmodifiers ctrl+21
expect_arc_scale 1.1 "Ctrl+= while paced zooms"

close_app_expecting_success
finish
