#!/bin/bash
# The window settings as Windows (and Wine's X windows) show them: a table of settings cases
# (tests/e2e/settings_window) read back by window_probe from another process: styles, ex-styles,
# rectangles, states, owner, foreground, z-order and the class's close command.
#   settings_test.sh SETTINGS_WINDOW_EXE WINDOW_PROBE_EXE
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 2 ] || fail "usage: $0 SETTINGS_WINDOW_EXE WINDOW_PROBE_EXE"
sw=$1 probe=$2

facts() { wine "$probe" "Settings $1" "${@:2}" 2>/dev/null | tr -d '\r'; }
fact() { sed -n "s/^$1=//p" <<<"$2"; }
bits() { (( ($(fact "$1" "$f") & $2) == $2 )); }
no_bits() { (( ($(fact "$1" "$f") & $2) == 0 )); }
expect() {  # expect WHAT COMMAND...: fails the test unless COMMAND succeeds
    local what=$1
    shift
    "$@" || fail "$what; facts: $(tr '\n' ' ' <<<"$f")"
    pass "$what"
}
open() {  # open CASE: starts the case (as the main program) and waits for its window
    start_app "$sw" "$1"
    W=$(wait_window "Settings $1") || exit 1
    sleep 0.5
    f=$(facts "$1")
}
stop() { kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; }
ws_minimizebox=0x20000 ws_maximizebox=0x10000 ws_thickframe=0x40000 ws_caption=0xC00000
ws_popup=0x80000000 ws_ex_topmost=0x8 ws_ex_acceptfiles=0x10 ws_ex_appwindow=0x40000

# Position, size limits, buttons, drops and icon; then a second window beside it.
open placed
expect "placed: window at 120,90, client 400x300" \
    [ "$(fact window "$f" | cut -d, -f1,2) $(fact client "$f")" = "120,90 400x300" ]
expect "placed: no minimise box, maximise box and sizing frame kept" \
    eval 'no_bits style $ws_minimizebox && bits style $((ws_maximizebox | ws_thickframe))'
expect "placed: no WS_EX_ACCEPTFILES" no_bits exstyle $ws_ex_acceptfiles
expect "placed: close disabled by the class" [ "$(fact close "$f")" = disabled ]
expect "placed: held at the minimum 200x150" [ "$(fact client "$(facts placed 50 50)")" = 200x150 ]
expect "placed: held at the maximum 640x480" \
    [ "$(fact client "$(facts placed 3000 3000)")" = 640x480 ]
# 0xffff8000, opaque orange, in Wine's copy of the icon on its X window.
expect "placed: the settings' orange icon" grep -qw 4294934528 <<<"$(net_wm_icon "$W" | tr ',' ' ')"
expect "placed: in the foreground" [ "$(fact foreground "$f")" = 1 ]
placed_pid=$APP_PID
timeout "$E2E_APP_TIMEOUT" wine "$sw" quiet >/dev/null 2>&1 &
_e2e_extra_pids+=($!)
wait_window "Settings quiet" >/dev/null || exit 1
sleep 0.5
f=$(facts quiet)
# Whether it takes the foreground and stays at the bottom is not checked here (X11's own test,
# tests/e2e/x11/settings_test.sh, checks both).
# Workaround(Wine): it maps every window it shows, and openbox then focuses and raises it, which
# Wine follows.
expect "quiet: shown" [ "$(fact visible "$f")" = 1 ]
expect "quiet: files may be dropped (the default)" bits exstyle $ws_ex_acceptfiles
# The window manager's close request reaches no window whose close command is disabled.
close_with_wm_request "$W"
sleep 1
expect "placed: a close request does not close it" kill -0 "$placed_pid"
stop
kill "${_e2e_extra_pids[@]}" 2>/dev/null
wait "${_e2e_extra_pids[@]}" 2>/dev/null

open maximised
expect "maximised: zoomed" [ "$(fact zoomed "$f")" = 1 ]
close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
expect "maximised: closes with status 0 (got $APP_STATUS; $(app_output))" [ "$APP_STATUS" = 0 ]

# No frame, always on top, no taskbar button.
open bare
expect "bare: a popup without caption" eval 'bits style $ws_popup && no_bits style $ws_caption'
expect "bare: topmost, no WS_EX_APPWINDOW" \
    eval 'bits exstyle $ws_ex_topmost && no_bits exstyle $ws_ex_appwindow'
expect "bare: owned (by a hidden window)" [ "$(fact owned "$f")" = 1 ]
states=$(xprop -id "$W" -notype _NET_WM_STATE)
expect "bare: Wine's window skips the taskbar and stays above ($states)" \
    grep -q "_NET_WM_STATE_SKIP_TASKBAR.*_NET_WM_STATE_ABOVE\|_NET_WM_STATE_ABOVE.*_NET_WM_STATE_SKIP_TASKBAR" <<<"$states"
stop

open fullscreen
expect "fullscreen: the window is the monitor" [ "$(fact window "$f")" = "$(fact monitor "$f")" ]
expect "fullscreen: a popup" bits style $ws_popup
stop

open centred
IFS=, read -r x y w h <<<"$(fact window "$f")"
IFS=, read -r mx my mw mh <<<"$(fact work "$f")"
expect "centred: at $((mx + (mw - w) / 2)),$((my + (mh - h) / 2)) ($x,$y)" \
    [ "$x,$y" = "$((mx + (mw - w) / 2)),$((my + (mh - h) / 2))" ]
stop

open fitted
IFS=, read -r x y w h <<<"$(fact window "$f")"
IFS=, read -r mx my mw mh <<<"$(fact work "$f")"
cw=$(fact client "$f" | cut -dx -f1)
expect "fitted: 4000x3000 held within the work area (window ${w}x$h, client $cw wide)" \
    eval '[ "$w" -le "$mw" ] && [ "$h" -le "$mh" ] && [ "$cw" -gt 1000 ]'
stop

# Never shown: the window exists, hidden, and the program runs on.
start_app "$sw" hidden
for _ in $(seq 100); do f=$(facts hidden) && [ -n "$f" ] && break; sleep 0.1; done
expect "hidden: exists and is not visible" [ "$(fact visible "$f")" = 0 ]
expect "hidden: still running" app_running
stop
echo "all checks passed"
