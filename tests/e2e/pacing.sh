# The "at most one frame per refresh" check of every window system's end-to-end tests: sourced by
# linux/lib.sh and by the Wine pacing test.
#
# The displays under test refresh at a nominal 60 Hz, but not on the program's clock: Xvfb has no
# refresh at all (60 Hz stands in for it, under Wine too), and headless compositors time their
# frame callbacks by timers of their own, which run a little fast (sway's came every 16.1 ms, 62
# a second). The program is right to follow them, and how many frames fall inside the counted
# window varies by one, so a rate up to 10% above the refresh passes; a program that drew twice
# per refresh or frame callback would show 120.
e2e_refresh_hz=60
e2e_max_fps=$(awk -v hz=$e2e_refresh_hz 'BEGIN {print hz * 1.1}')

# at_most_one_frame_per_refresh FPS: true when FPS is within the tolerance above.
at_most_one_frame_per_refresh() { awk -v f="$1" -v m="$e2e_max_fps" 'BEGIN {exit !(f <= m)}'; }
