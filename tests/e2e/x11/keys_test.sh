#!/bin/bash
# Keyboard zoom as a user types it, under a US layout, a German one (where "+" and "=" sit on
# other keys), and the French and Dvorak ones that the Windows program's test presses alike. Keys are sent as raw keycodes, i.e. physical keys, so the layout decides what they
# mean. The zoom shows in the spinner's size: its line reaches 49.5 points from the centre.
. "$(dirname "$0")/lib.sh"

# Evdev keycodes: AE10 "0" key, AE12 "=" key (US positions), AD12 right of "P", AB10 the US "/"
# key.
kc_0=19 kc_equal=21 kc_ad12=35 kc_ab10=61

key() { xdotool key --clearmodifiers "$1"; }

setxkbmap us
start_app
expect_arc_scale 1.0 "start: zoom 1.0"

# US layout.
zoom_under_layout us
key $kc_equal
key shift+$kc_equal
sleep 0.3
expect_arc_scale 1.0 "us: = and + without Ctrl do nothing: zoom 1.0"

# German layout, switched while the program runs.
setxkbmap de
sleep 0.3
key ctrl+$kc_ad12
expect_arc_scale 1.1 "de: Ctrl and + (right of Ü): zoom 1.1"
key ctrl+shift+$kc_0
expect_arc_scale 1.2 "de: Ctrl and = (Shift and 0): zoom 1.2"
key ctrl+$kc_ab10
expect_arc_scale 1.1 "de: Ctrl and - (where US has /): zoom 1.1"
# The US "=" key types a dead accent here, which names nothing the zoom knows: its US position
# speaks for it.
key ctrl+$kc_equal
expect_arc_scale 1.2 "de: Ctrl and the dead key in the US = place: zoom 1.2"
key ctrl+$kc_0
expect_arc_scale 1.0 "de: Ctrl and 0: zoom 1.0"

zoom_through_layouts

setxkbmap us
close_app_expecting_success
finish
