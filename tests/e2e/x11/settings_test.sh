#!/bin/bash
# The window settings as the X server and the window manager (openbox) hold them: a table of
# settings cases (tests/e2e/settings_window) against WM_NORMAL_HINTS, _MOTIF_WM_HINTS,
# _NET_WM_STATE, the frame, the focus, XdndAware, WM_CLASS and _NET_WM_ICON.
. "$(dirname "$0")/lib.sh"
: "${SETTINGS_WINDOW:?SETTINGS_WINDOW must name the settings window program}"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT

# open CASE [--hidden]: starts the case and sets wid to its window once it exists (mapped, unless
# --hidden).
open() {
    "$SETTINGS_WINDOW" "$1" 2>>"$work/stderr" &
    pids+=($!)
    local visible=--onlyvisible
    [ "${2:-}" = --hidden ] && visible=
    wid=$(timeout 20 xdotool search --sync $visible --name "^Settings $1\$" 2>/dev/null | head -1)
    [ -n "$wid" ] || { echo "no window for $1" >&2; cat "$work/stderr" >&2; exit 1; }
    sleep 0.5  # the window manager's states and frame settle
}
close() {  # close CASE: through the window manager, expecting status 0
    wmctrl -c "Settings $1"
    local pid=${pids[-1]} status=0
    wait "$pid" || status=$?
    unset 'pids[-1]'
    check "$1: closes with status 0 (got $status)" [ "$status" -eq 0 ]
}
prop() { xprop -id "$wid" "$@"; }
states() { prop -notype _NET_WM_STATE; }
frame_origin() {  # the frame's top-left corner: the client's minus the frame extents
    local x y l t
    read -r x y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
    read -r l t < <(prop -notype _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | awk '{print $1, $3}')
    echo "$((x - l)),$((y - t))"
}
active() { xprop -root -notype _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
hex() { printf '0x%x' "$1"; }

# Position, size limits, buttons, drops, id and icon.
open placed
placed=$wid
check "placed: frame at 120,90 ($(frame_origin))" [ "$(frame_origin)" = 120,90 ]
check "placed: client 400x300 ($(client_size))" [ "$(client_size)" = 400x300 ]
hints=$(prop WM_NORMAL_HINTS)
check "placed: user-specified position 120,90" grep -q "user specified location: 120, 90" <<<"$hints"
check "placed: minimum 200x150 in WM_NORMAL_HINTS" grep -q "minimum size: 200 by 150" <<<"$hints"
check "placed: maximum 640x480 in WM_NORMAL_HINTS" grep -q "maximum size: 640 by 480" <<<"$hints"
xdotool windowsize "$wid" 100 100 && sleep 0.3
check "placed: the manager keeps the minimum ($(client_size))" [ "$(client_size)" = 200x150 ]
xdotool windowsize "$wid" 2000 2000 && sleep 0.3
check "placed: the manager keeps the maximum ($(client_size))" [ "$(client_size)" = 640x480 ]
# Functions: resize, move and maximise, neither minimise nor close; all decorations.
check "placed: _MOTIF_WM_HINTS functions 0x16, decorations all ($(prop -notype _MOTIF_WM_HINTS))" \
    grep -q "= 0x3, 0x16, 0x1, 0x0, 0x0" <<<"$(prop -notype _MOTIF_WM_HINTS)"
check "placed: no XdndAware" grep -q "not found\|no such atom" <<<"$(prop XdndAware 2>&1)"
check "placed: WM_CLASS is the set id" \
    grep -q '"org.example.Placed", "org.example.Placed"' <<<"$(prop WM_CLASS)"
icon=$(prop -notype -f _NET_WM_ICON 32x ' $0 $1 $2 $3\n' _NET_WM_ICON)
check "placed: _NET_WM_ICON is the orange icon at 64 px ($icon)" \
    [ "$icon" = "_NET_WM_ICON 0x40 0x40 0xffff8000 0xffff8000" ]

# Not activated when shown: the focus stays with the window that had it; kept below the others.
check "placed has the focus" [ "$(active)" = "$(hex "$placed")" ]
open quiet
quiet=$wid
check "quiet: _NET_WM_USER_TIME 0" grep -q "= 0$" <<<"$(prop -notype _NET_WM_USER_TIME)"
check "quiet: the focus stays with placed ($(active))" [ "$(active)" = "$(hex "$placed")" ]
check "quiet: _NET_WM_STATE_BELOW ($(states))" grep -q "_NET_WM_STATE_BELOW" <<<"$(states)"
stacking=$(xprop -root -notype _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
check "quiet: lowest in the stacking order ($stacking)" [ "$(awk '{print $1}' <<<"$stacking")" = "$(hex "$quiet")" ]
# A window with the default takes the focus, as the two above show it would have.
open maximised
check "maximised: takes the focus" [ "$(active)" = "$(hex "$wid")" ]
check "maximised: _NET_WM_STATE ($(states))" \
    grep -q "_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ" <<<"$(states)"
close maximised
close quiet
close placed

# No frame, always on top, no taskbar button, fixed size.
open bare
check "bare: no frame (extents $(prop -notype _NET_FRAME_EXTENTS))" \
    grep -q "= 0, 0, 0, 0" <<<"$(prop -notype _NET_FRAME_EXTENTS)"
check "bare: _MOTIF_WM_HINTS decorations 0" grep -q "= 0x2, 0x0, 0x0" <<<"$(prop -notype _MOTIF_WM_HINTS)"
check "bare: above, skips the taskbar ($(states))" \
    grep -q "_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_ABOVE" <<<"$(states)"
check "bare: minimum = maximum = 800x600" \
    [ "$(prop WM_NORMAL_HINTS | grep -c 'size: 800 by 600')" = 2 ]
close bare

open fullscreen
check "fullscreen: _NET_WM_STATE_FULLSCREEN" grep -q "_NET_WM_STATE_FULLSCREEN" <<<"$(states)"
check "fullscreen: covers the screen ($(client_size))" [ "$(client_size)" = 1280x1024 ]
close fullscreen

# Centred: the client area, since the frame is unknown before the window is mapped.
open centred
origin=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x "," y}')
check "centred: 600x400 client at 340,312 ($origin)" [ "$origin $(client_size)" = "340,312 600x400" ]
close centred

# Held within the screen; the manager then fits the frame in as well.
open fitted
read -r w h < <(client_size | tr x ' ')
held() { [ "$w" -le 1280 ] && [ "$h" -le 1024 ] && [ "$w" -gt 1200 ] && [ "$h" -gt 900 ]; }
check "fitted: 4000x3000 held within the 1280x1024 screen (${w}x$h)" held
close fitted

# Never shown: the window exists, unmapped, and frames are drawn all the same.
open hidden --hidden
check "hidden: never mapped" grep -q "IsUnMapped" <<<"$(xwininfo -id "$wid")"
check "hidden: still running" kill -0 "${pids[-1]}"

check "standard error stays empty" [ ! -s "$work/stderr" ]
[ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&2
finish
