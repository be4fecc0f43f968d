#!/bin/bash
# Frames follow the compositor's frame callbacks: never more than the output refreshes (sway's
# headless output runs at 60 Hz), and none while the window is on a workspace nobody sees;
# counted at each swap by the preloaded swap_log probe. Closed while hidden, it still ends.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"

start_app_logging_frames
sleep 4
g=$(gaps 1.5)
echo "swaps: $g"
fps=$(echo "$g" | json fps)
longest=$(echo "$g" | json max_gap_ms)
check "at most one frame per frame callback ($fps a second)" at_most_one_frame_per_refresh "$fps"
check "frames keep coming ($fps a second, longest gap $longest ms)" \
    /usr/bin/python3 -c "import sys; sys.exit(0 if $fps >= 10 and $longest < 2000 else 1)"
# Hidden on another workspace: the compositor asks for no frames, and none are drawn.
swaymsg -q "[pid=$app_pid] move to workspace 9"
sleep 0.5
hidden=$(frames_during 2)
check "no frames while hidden ($hidden in 2 s)" [ "$hidden" -le 2 ]
close_app_expecting_success
finish
