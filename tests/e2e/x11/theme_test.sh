#!/bin/bash
# The system theme from the settings portal, read at start and followed live: a switch of the
# colour scheme flips the panel and the arc on the next frame; high contrast counts as light.
# The portal is a stand-in of the test's own on the session bus.
. "$(dirname "$0")/lib.sh"

portal_pid=
start_portal() {
    rm -f "$work/portal.out"  # the last portal's READY must not be read for this one's
    "$e2e_linux/stand_in_portal.py" "$@" >"$work/portal.out" 2>&1 &
    portal_pid=$!
    for _ in $(seq 100); do grep -q READY "$work/portal.out" && return; sleep 0.05; done
    echo "the stand-in portal did not start" >&2
    cat "$work/portal.out" >&2
    exit 1
}
stop_portal() { kill "$portal_pid" 2>/dev/null; wait "$portal_pid" 2>/dev/null; portal_pid=; }
portal_set() {
    gdbus call --session --dest org.freedesktop.portal.Desktop \
        --object-path /org/freedesktop/portal/desktop --method org.velomire.Test.Set "$1" "$2" \
        >/dev/null
}
expect_colours() {  # expect_colours PANEL ARC "what"
    local s
    s=$(wait_for_panel "$1")
    check "$3: panel $1 (got $(echo "$s" | field panel))" [ "$(echo "$s" | field panel)" = "$1" ]
    check "$3: arc $2 (got $(echo "$s" | field arc))" [ "$(echo "$s" | field arc)" = "$2" ]
    check "$3: every pixel beyond the arc is the panel's" [ "$(echo "$s" | field stray)" = 0 ]
}
variant() { xprop -id "$wid" _GTK_THEME_VARIANT | sed -n 's/.*= "\(.*\)"/\1/p'; }

# Light at start, then dark, then high contrast (light), then no preference (dark fallback).
start_portal 2
start_app
expect_colours 248,248,248 0,0,0 "light at start"
check "title bar asked to be light" [ "$(variant)" = "light" ]
portal_set color-scheme 1
expect_colours 27,27,27 255,255,255 "switched to dark"
check "title bar asked to be dark" [ "$(variant)" = "dark" ]
portal_set contrast 1
expect_colours 248,248,248 0,0,0 "high contrast counts as light"
portal_set contrast 0
expect_colours 27,27,27 255,255,255 "normal contrast, dark again"
portal_set color-scheme 2
expect_colours 248,248,248 0,0,0 "light again"
portal_set color-scheme 0
expect_colours 27,27,27 255,255,255 "no preference falls back to dark"
close_app_expecting_success
stop_portal

# A portal that has only the older Read, whose answer is wrapped twice.
start_portal --read-only 2
start_app
expect_colours 248,248,248 0,0,0 "light through the older Read"
portal_set color-scheme 1
expect_colours 27,27,27 255,255,255 "dark through SettingChanged"
# The portal goes away: the program runs on with what it had.
stop_portal
sleep 0.3
expect_colours 27,27,27 255,255,255 "portal gone, program runs on"
close_app_expecting_success
finish
