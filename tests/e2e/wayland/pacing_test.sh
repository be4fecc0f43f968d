#!/bin/bash
# Frames follow the compositor's frame callbacks: never more than the output refreshes (sway's
# headless output runs at 60 Hz), none while the window is on a workspace nobody sees, and again
# once it is back in view; counted at each swap by the preloaded swap_log probe. Closed while
# hidden, it still ends.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"

expect_paced_frames "frame callback"
# Hidden on another workspace: the compositor asks for no frames, and none are drawn.
swaymsg -q "[pid=$app_pid] move to workspace 9"
sleep 0.5
hidden=$(frames_during 2)
check "no frames while hidden ($hidden in 2 s)" [ "$hidden" -le 2 ]
# Back on the workspace in view: the next frame callback brings the frames back.
swaymsg -q "[pid=$app_pid] move to workspace 1"
shown=$(frames_during 1)
check "frames again once shown ($shown in 1 s)" [ "$shown" -gt 10 ]
swaymsg -q "[pid=$app_pid] move to workspace 9"
close_app_expecting_success
finish
