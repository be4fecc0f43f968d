#!/bin/bash
# The window on a Wayland compositor with no X display at all: what the compositor knows of it,
# the exact dark palette and arc pixels, a turning spinner, frames no faster than the output
# refreshes, a resize that re-centres the spinner, and closing (status 0, silent stderr).
. "$(dirname "$0")/lib.sh"

check "no X display in this session" [ -z "${DISPLAY:-}" ]
start_app --unknown-option -x 42
v=$(view)
echo "view: $v"
check "title Velomire" [ "$(echo "$v" | cut -d'|' -f1)" = "Velomire" ]
check "app_id org.velomire.Velomire" [ "$(echo "$v" | cut -d'|' -f2)" = "org.velomire.Velomire" ]
check "an xdg_shell view" [ "$(echo "$v" | cut -d'|' -f3)" = "xdg_shell" ]
check "800x600 content, centred on the 1280x1024 output" [ "$(rect)" = "240,212 800x600" ]

s=$(summary)
echo "screen: $s"
check "dark panel 27,27,27" [ "$(echo "$s" | field panel)" = "27,27,27" ]
check "white arc 255,255,255" [ "$(echo "$s" | field arc)" = "255,255,255" ]
# The arc's line (3 points wide on a circle of 48 points) reaches 49.5 points plus the fringe
# from the window's centre: a ring anywhere else would reach farther.
r=$(echo "$s" | field radius)
check "ring centred, reaching $r px (about 50)" near "$r" 50 1

# Turning: two screenshots a moment apart differ.
cp "$work/shot.ppm" "$work/before.ppm"
sleep 0.25
summary >/dev/null
check "the spinner turns" differ "$work/before.ppm" "$work/shot.ppm"

# A resize through the compositor: drawn at the new size, the spinner in its new centre.
swaymsg -q "[pid=$app_pid] resize set 400 300"
for _ in $(seq 40); do
    s=$(summary)
    [ "$(echo "$s" | field width)x$(echo "$s" | field height)" = "400x300" ] && break
    sleep 0.1
done
echo "resized: $s"
check "resized content 400x300 ($(rect))" [ "$(rect | cut -d' ' -f2)" = "400x300" ]
check "panel still exact after resize" [ "$(echo "$s" | field panel)" = "27,27,27" ]
r=$(echo "$s" | field radius)
check "spinner re-centred ($r px from the new centre)" near "$r" 50 1

close_app_expecting_success
finish
