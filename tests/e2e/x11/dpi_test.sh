#!/bin/bash
# Scale from Xft.dpi in the X resource database: at 144 DPI a point is 1.5 pixels, so the spinner's
# 100-point square is 150 pixels (its line reaches 49.5 x 1.5 pixels from the centre). A change
# while running keeps the window's size in device-independent units and shows on the next frame.
. "$(dirname "$0")/lib.sh"

wait_for_size() {
    for _ in $(seq 30); do
        [ "$(client_size)" = "$1" ] && break
        sleep 0.1
    done
    check "$2: client is $1 (got $(client_size))" [ "$(client_size)" = "$1" ]
}

echo 'Xft.dpi: 144' | xrdb -merge
start_app
# The first size is in physical pixels whatever the scale.
wait_for_size 800x600 "144 DPI at start"
expect_arc_scale 1.5 "144 DPI at start: square 150 px"

# 144 -> 96 DPI while running: 800 x 600 pixels at 1.5 are 533 x 400 at 1.0.
echo 'Xft.dpi: 96' | xrdb -merge
wait_for_size 533x400 "96 DPI after the change"
expect_arc_scale 1.0 "96 DPI after the change: square 100 px"

# And up again: 533 x 400 pixels at 1.0 become 800 x 600 at 1.5.
echo 'Xft.dpi: 144' | xrdb -merge
wait_for_size 800x600 "back at 144 DPI"
expect_arc_scale 1.5 "back at 144 DPI: square 150 px"

# A maximised window keeps its pixels; only the content in points changes.
wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
sleep 0.5
max_size=$(client_size)
echo 'Xft.dpi: 192' | xrdb -merge
expect_arc_scale 2.0 "maximised at 192 DPI: square 200 px"
check "maximised window keeps $max_size (got $(client_size))" [ "$(client_size)" = "$max_size" ]

close_app_expecting_success
finish
