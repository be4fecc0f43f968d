#!/bin/bash
# Accessibility over AT-SPI2 as a screen reader sees it (a11y_check.py and a11y_changes.py,
# through pyatspi), at 144 and at 96 DPI; then the accessibility bus goes away, and the program
# runs on and closes normally.
. "$(dirname "$0")/lib.sh"

# a11y_checks SCALE: the tree as shown, then as the window is resized and moved.
a11y_checks() {
    # shellcheck disable=SC2046  # X Y WIDTH HEIGHT, one argument each
    /usr/bin/python3 "$e2e_linux/a11y_check.py" "$1" $(client_rect) &&
        /usr/bin/python3 "$here/a11y_changes.py" "$wid" "$1"
}

echo 'Xft.dpi: 144' | xrdb -merge
# The accessibility bus is up before the program, as in a desktop session (on a loaded machine
# its first start may take longer than the program waits for it).
address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed -n "s/^('\(.*\)',)$/\1/p")
start_app
# Until a client asks, no tree is built: nothing is heard from the frame while only the registry
# knows the program.
watch_children_changed() {
    dbus-monitor --address "$address" \
        "type='signal',interface='org.a11y.atspi.Event.Object',member='ChildrenChanged'" \
        >"$1" 2>/dev/null &
}
# (The registry's own ChildrenChanged, for the program joining the desktop, comes from .../root.)
from_our_frame() { grep -c "path=/org/a11y/atspi/accessible/[0-9]*;.*member=ChildrenChanged" "$1"; }
watch_children_changed "$work/before"
sleep 1.5
kill $!
check "no tree before a client asks (ChildrenChanged from our frame: $(from_our_frame "$work/before"))" \
    [ "$(from_our_frame "$work/before")" -eq 0 ]
# A screen reader asks by listening, too: once a listener for children-changed is registered, the
# tree is built and its progress bar announced, before that client has called anything.
watch_children_changed "$work/after"
monitor_pid=$!
sleep 0.3
"$e2e_linux/atspi_events.py" 20 object:children-changed >"$work/listener" 2>&1 &
listener_pid=$!
for _ in $(seq 100); do [ "$(from_our_frame "$work/after")" -ge 1 ] && break; sleep 0.1; done
kill "$monitor_pid"
check "a listener alone makes the first tree, announced ($(from_our_frame "$work/after") ChildrenChanged)" \
    [ "$(from_our_frame "$work/after")" -ge 1 ]
kill "$listener_pid"
# With that listener gone, registrations forged by a stranger (not the registry's unique name),
# and malformed ones, count for nothing: the active window is not announced to anyone.
sleep 0.5
dbus-monitor --address "$address" "type='signal',interface='org.a11y.atspi.Event.Window'" \
    >"$work/forged" 2>/dev/null &
monitor_pid=$!
sleep 0.3
"$here/atspi_forged_listeners.py" 5000 >/dev/null
sleep 1
kill "$monitor_pid"
check "forged listener registrations are ignored ($(grep -c 'member=Activate' "$work/forged") Activate)" \
    [ "$(grep -c 'member=Activate' "$work/forged")" -eq 0 ]
check "and the program runs on" kill -0 "$app_pid"
if a11y_checks 1.5; then pass "144 DPI"; else fail "144 DPI"; fi
close_app_expecting_success

echo 'Xft.dpi: 96' | xrdb -merge
start_app
if a11y_checks 1.0; then pass "96 DPI"; else fail "96 DPI"; fi

# The bus goes away under the program: its launcher (found through the session bus) is ended, and
# the bus daemon it started goes with it.
launcher=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID org.a11y.Bus | sed -n 's/.*uint32 \([0-9]*\).*/\1/p')
if [ -n "$launcher" ]; then
    kill "$launcher"
    sleep 0.5
    check "the program runs on without the bus" kill -0 "$app_pid"
    check "and still draws ($(summary | field panel))" [ "$(summary | field panel)" = "27,27,27" ]
else
    fail "no accessibility bus launcher found"
fi
close_app_expecting_success
finish
