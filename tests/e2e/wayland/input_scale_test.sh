#!/bin/bash
# Keyboard zoom through separate key-injection runs (each makes and removes a virtual keyboard, so
# the seat's keyboard comes and goes), and a live change of the output's scale to 2, which keeps
# the window's logical size and doubles the spinner's pixels.
. "$(dirname "$0")/lib.sh"

start_app
expect_arc_scale 1.0 "start: zoom 1.0"
wtype -s 100 -M ctrl -k equal -m ctrl
expect_arc_scale 1.1 "Ctrl+= zooms in"
wtype -s 100 -M ctrl -k equal -m ctrl
expect_arc_scale 1.2 "a second keyboard's Ctrl+= zooms in again"
wtype -s 100 -M ctrl -k minus -m ctrl
expect_arc_scale 1.1 "Ctrl+- zooms out"
wtype -s 100 -M ctrl -k 0 -m ctrl
expect_arc_scale 1.0 "Ctrl+0 resets"

swaymsg -q output HEADLESS-1 scale 2
expect_arc_scale 2.0 "output scale 2: twice the pixels per point" 2
check "logical size kept at scale 2 ($(rect))" [ "$(rect | cut -d' ' -f2)" = "800x600" ]
s=$(summary 2)
echo "scale 2: $s"
check "buffer 1600x1200 ($(echo "$s" | field width)x$(echo "$s" | field height))" \
    [ "$(echo "$s" | field width)x$(echo "$s" | field height)" = "1600x1200" ]
check "panel exact at scale 2" [ "$(echo "$s" | field panel)" = "27,27,27" ]
wtype -s 100 -M ctrl -k equal -m ctrl
expect_arc_scale 2.2 "zoom multiplies with the scale" 2
swaymsg -q output HEADLESS-1 scale 1
expect_arc_scale 1.1 "back at scale 1, zoom kept"

close_app_expecting_success
finish
