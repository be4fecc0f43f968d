#!/bin/bash
# Presents on a display without GLX (run with session.sh --no-glx), where EGL would put every
# frame whole into the window: the program sends only the pixels that changed, through shared
# memory where the server shares it with this client, and the window shows exactly what a whole
# frame shows: the panel's and the arc's exact colours, the spinner centred, after a resize, a zoom
# and a minimise too. A server that refuses the shared memory (reached through a relay, which
# cannot pass the descriptor) is sent the changed pixels in requests instead, to the same picture.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
. "$(dirname "$0")/remote_link.sh"

whole_frame=$((800 * 600 * 4))

# exact_view SIZE WHAT: the window shows the dark panel and the white arc, exactly, centred at
# zoom 1.0 (49.5 points and the fringe), and nothing else.
exact_view() {
    local s
    s=$(wait_for_view "$1" 27,27,27)
    echo "screen: $s"
    check "$2: panel 27,27,27 ($(echo "$s" | field panel))" [ "$(echo "$s" | field panel)" = 27,27,27 ]
    check "$2: arc 255,255,255 ($(echo "$s" | field arc))" [ "$(echo "$s" | field arc)" = 255,255,255 ]
    check "$2: spinner centred, reaching $(echo "$s" | field radius) px" \
        near "$(echo "$s" | field radius)" 50 1
    check "$2: nothing beyond the arc differs ($(echo "$s" | field stray) stray)" \
        [ "$(echo "$s" | field stray)" = 0 ]
}

start_app_logging_frames
check "EGL serves where the display has no GLX" uses_egl
exact_view 800x600 "start"
read -r bytes frames < <(bytes_per_frame 2)
echo "shared memory: $bytes bytes written a frame over $frames frames"
# The spinner's changed square alone is some 20 KB; in requests for shared memory it is 40 bytes.
check "shared memory: only requests travel ($bytes bytes a frame; a whole frame is $whole_frame)" \
    [ "$bytes" -lt 1024 ]

xdotool windowsize "$wid" 640 480
exact_view 640x480 "resized to 640x480"

# A zoom redraws every pixel; only the spinner's differ, and those are what the server gets.
setxkbmap us
xdotool key --clearmodifiers ctrl+21
expect_arc_scale 1.1 "Ctrl+= zooms"
xdotool key --clearmodifiers ctrl+19
expect_arc_scale 1.0 "Ctrl+0 resets"

xdotool windowminimize "$wid"
sleep 0.5
check "still running while minimised" kill -0 "$app_pid"
wmctrl -i -a "$wid"
exact_view 640x480 "restored"
close_app_expecting_success

# Through a relay that looks local: the program offers the segment as a descriptor, which the relay
# cannot pass on, and the server refuses it.
relay_start unix
app_env=(DISPLAY=":$relay_n")
start_app_logging_frames
exact_view 800x600 "shared memory refused"
read -r bytes frames < <(bytes_per_frame 2)
echo "shared memory refused: $bytes bytes written a frame over $frames frames"
check "shared memory refused: the changed pixels travel, not whole frames ($bytes bytes a frame)" \
    [ "$bytes" -gt 1024 -a "$bytes" -lt $((whole_frame / 20)) ]
check "shared memory refused: frames keep coming ($frames in 2 s)" [ "$frames" -ge 20 ]
close_app_expecting_success
finish
