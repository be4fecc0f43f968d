#!/bin/bash
# What comes from the desktop over D-Bus, shared with X11: the system theme from the settings
# portal (a stand-in of the tests' own), at start and live; and the AT-SPI tree a screen reader
# reads, with extents relative to the window at output scales 1 and 2.
. "$(dirname "$0")/lib.sh"

"$e2e_linux/stand_in_portal.py" 2 >"$work/portal.out" 2>&1 &
portal_pid=$!
for _ in $(seq 100); do grep -q READY "$work/portal.out" && break; sleep 0.05; done
trap 'cleanup_app; kill "$portal_pid" 2>/dev/null; rm -rf "$work"' EXIT

start_app
expect_panel() {  # expect_panel PANEL ARC "what"
    local s
    for _ in $(seq 40); do
        s=$(summary)
        [ "$(echo "$s" | field panel)" = "$1" ] && break
        sleep 0.1
    done
    check "$3: panel $1, arc $2 ($s)" \
        [ "$(echo "$s" | field panel) $(echo "$s" | field arc)" = "$1 $2" ]
}
expect_panel 248,248,248 0,0,0 "light from the portal at start"
gdbus call --session --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop --method org.velomire.Test.Set color-scheme 1 \
    >/dev/null
expect_panel 27,27,27 255,255,255 "switched to dark live"

if /usr/bin/python3 "$e2e_linux/a11y_check.py" 1 0 0 800 600; then pass "accessibility at scale 1"; else
    fail "accessibility at scale 1"; fi
swaymsg -q output HEADLESS-1 scale 2
if /usr/bin/python3 "$e2e_linux/a11y_check.py" 2 0 0 1600 1200; then pass "accessibility at scale 2"; else
    fail "accessibility at scale 2"; fi
swaymsg -q output HEADLESS-1 scale 1
close_app_expecting_success
finish
