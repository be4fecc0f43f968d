#!/bin/bash
# What a screen reader's event listener hears on Wayland (pyatspi, listening before the program
# starts): the window's activation when sway focuses it, its deactivation when another workspace
# is shown, its activation again, and its closing.
. "$(dirname "$0")/lib.sh"

"$e2e_linux/atspi_events.py" 90 window: object:state-changed:active \
    object:state-changed:focused >"$work/events" 2>"$work/listener.err" &
listener_pid=$!
trap 'cleanup_app; kill "$listener_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 300); do grep -q LISTENING "$work/events" && break; sleep 0.1; done
check "the listener is registered" grep -q LISTENING "$work/events"

# heard "TYPE DETAIL1" [COUNT]: waits (10 s at most) until the frame's event has come COUNT times.
heard() {
    local want=${2:-1} n=0
    for _ in $(seq 100); do
        n=$(grep -c "^$1 frame Velomire$" "$work/events")
        [ "$n" -ge "$want" ] && return 0
        sleep 0.1
    done
    echo "  heard $n of $want \"$1\"; events so far:" >&2
    sed 's/^/    /' "$work/events" >&2
    return 1
}

start_app
check "focused by sway: window:activate" heard "window:activate 0"
check "and object:state-changed:active 1" heard "object:state-changed:active 1"
check "and object:state-changed:focused 1" heard "object:state-changed:focused 1"
swaymsg -q workspace 2
check "another workspace shown: window:deactivate" heard "window:deactivate 0"
check "and object:state-changed:active 0" heard "object:state-changed:active 0"
swaymsg -q workspace 1
check "back: window:activate again" heard "window:activate 0" 2
swaymsg -q "[pid=$app_pid] kill"
expect_clean_exit
check "closed: window:destroy" grep -q "^window:destroy" "$work/events"
finish
