#!/bin/bash
# Keyboard zoom as a user types it, under a US layout and a German one (where "+" and "=" sit on
# other keys). Keys are sent as raw keycodes, i.e. physical keys, so the layout decides what they
# mean. The zoom shows in the spinner's size: its line reaches 49.5 points from the centre.
. "$(dirname "$0")/lib.sh"

# Evdev keycodes: AE10 "0" key, AE11 "-" key, AE12 "=" key (US positions), AD12 right of "P",
# AB10 the US "/" key.
kc_0=19 kc_minus=20 kc_equal=21 kc_ad12=35 kc_ab10=61

expect_zoom() {  # expect_zoom ZOOM "what"
    local want r
    want=$(/usr/bin/python3 -c "print(49.5 * $1 + 0.5)")
    for _ in $(seq 30); do
        r=$(summary | field radius)
        near "$r" "$want" 1 && break
        sleep 0.1
    done
    check "$2: zoom $1 (arc reaches $r px, want about $want)" near "$r" "$want" 1
}
key() { xdotool key --clearmodifiers "$1"; }

setxkbmap us
start_app
expect_zoom 1.0 "start"

# US layout.
key ctrl+$kc_equal
expect_zoom 1.1 "us: Ctrl and ="
key ctrl+shift+$kc_equal
expect_zoom 1.2 "us: Ctrl and + (Shift and =)"
key ctrl+$kc_minus
expect_zoom 1.1 "us: Ctrl and -"
key $kc_equal
key shift+$kc_equal
sleep 0.3
expect_zoom 1.1 "us: = and + without Ctrl do nothing"
key ctrl+$kc_0
expect_zoom 1.0 "us: Ctrl and 0"

# German layout, switched while the program runs.
setxkbmap de
sleep 0.3
key ctrl+$kc_ad12
expect_zoom 1.1 "de: Ctrl and + (right of Ü)"
key ctrl+shift+$kc_0
expect_zoom 1.2 "de: Ctrl and = (Shift and 0)"
key ctrl+$kc_ab10
expect_zoom 1.1 "de: Ctrl and - (where US has /)"
# The US "=" key types a dead accent here, which names nothing the zoom knows: its US position
# speaks for it.
key ctrl+$kc_equal
expect_zoom 1.2 "de: Ctrl and the dead key in the US = place"
key ctrl+$kc_0
expect_zoom 1.0 "de: Ctrl and 0"

setxkbmap us
close_app_expecting_success
finish
