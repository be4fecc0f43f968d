#!/bin/bash
# Frames paced to the display: Xvfb's swaps never wait, so a program that draws whenever a frame is
# due would draw thousands a second. Xvfb's mode carries no timing, so 60 Hz stands in. Frames are
# counted from outside, at each swap, by the preloaded swap_log probe; $SWAP_LOG_LIB names it.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
start_app_logging_frames
sleep 4
g=$(gaps 1.5)
echo "swaps: $g"
fps=$(echo "$g" | json fps)
median=$(echo "$g" | json median_gap_ms)
longest=$(echo "$g" | json max_gap_ms)
# Pacing never lets the rate exceed the display's. A busy machine delays frames (the test machine
# may be shared, so near 60 is the benchmark's to show), but a stalled spinner shows as seconds.
check "at most one frame per refresh ($fps a second; median gap $median ms)" \
    at_most_one_frame_per_refresh "$fps"
check "frames keep coming ($fps a second, longest gap $longest ms)" \
    /usr/bin/python3 -c "import sys; sys.exit(0 if $fps >= 10 and $longest < 2000 else 1)"

# Keys are still taken while frames are held: Ctrl and = (US "=" key, evdev keycode 21) zooms.
setxkbmap us
expect_arc_scale 1.0 "start: zoom 1.0"
xdotool key --clearmodifiers ctrl+21
expect_arc_scale 1.1 "Ctrl+= while paced zooms"

close_app_expecting_success
finish
