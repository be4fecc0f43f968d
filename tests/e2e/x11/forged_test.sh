#!/bin/bash
# Events that any client on the display can send, forged to look like the server's or the
# settings portal's: the program keeps its size, keeps drawing, keeps its properties and its
# theme, and still closes cleanly through the window manager.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"

forge() { "$X11_FORGE" "$@" || fail "x11_forge $*"; }
prop() { xprop -id "$wid" "$1" 2>/dev/null; }
portal_pid=
"$e2e_linux/stand_in_portal.py" 1 >"$work/portal.out" 2>&1 &
portal_pid=$!
for _ in $(seq 100); do grep -q READY "$work/portal.out" && break; sleep 0.05; done
trap 'kill "$portal_pid" 2>/dev/null; cleanup_app; rm -rf "$work"' EXIT

start_app_logging_frames
protocols=$(prop WM_PROTOCOLS)
aware=$(prop XdndAware)
check "the window announces its close protocol ($protocols)" grep -q WM_DELETE_WINDOW <<<"$protocols"

# Sizes that no server would send: negative, zero, beyond 16 bits. The window keeps its size and
# the spinner keeps turning.
for size in "-1 600" "0 0" "65535 65535"; do
    # shellcheck disable=SC2086  # two numbers
    forge configure "$wid" $size
    n=$(frames_during 0.5)
    check "ConfigureNotify $size: still animating ($n frames in 0.5 s)" [ "$n" -ge 5 ]
done
s=$(wait_for_view 800x600 27,27,27)
check "forged sizes: still drawn whole at 800x600 ($s)" \
    [ "$(echo "$s" | field width)x$(echo "$s" | field height) $(echo "$s" | field panel)" = "800x600 27,27,27" ]
check "forged sizes: the arc is still there" [ "$(echo "$s" | field arc)" = "255,255,255" ]

forge unmap "$wid"
n=$(frames_during 0.5)
check "UnmapNotify: still animating ($n frames in 0.5 s)" [ "$n" -ge 5 ]
forge destroy "$wid"
n=$(frames_during 0.5)
check "DestroyNotify: still running" kill -0 "$app_pid"
check "DestroyNotify: still animating ($n frames in 0.5 s)" [ "$n" -ge 5 ]

# A zoom key from another client, not the keyboard: the zoom stays.
forge zoom "$wid"
sleep 0.3
expect_arc_scale 1.0 "a forged Ctrl+=: the zoom stays"

# A SelectionNotify that the program never asked for must not make it delete what it names.
forge selection "$wid" WM_PROTOCOLS
forge selection "$wid" XdndAware
sleep 0.3
check "WM_PROTOCOLS intact" [ "$(prop WM_PROTOCOLS)" = "$protocols" ]
check "XdndAware intact" [ "$(prop XdndAware)" = "$aware" ]

# SettingChanged from a connection that is not the portal, and malformed ones from the portal:
# the dark theme stays.
gdbus emit --session --object-path /org/freedesktop/portal/desktop \
    --signal org.freedesktop.portal.Settings.SettingChanged \
    "'org.freedesktop.appearance'" "'color-scheme'" "<uint32 2>" >/dev/null
gdbus call --session --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop --method org.velomire.Test.Junk >/dev/null
sleep 0.5
s=$(summary)
check "forged and malformed theme changes ignored: still dark ($s)" \
    [ "$(echo "$s" | field panel)" = "27,27,27" ]
check "title bar still asked to be dark" \
    [ "$(prop _GTK_THEME_VARIANT | sed -n 's/.*= "\(.*\)"/\1/p')" = "dark" ]

close_app_expecting_success
finish
