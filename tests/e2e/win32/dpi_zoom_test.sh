#!/bin/bash
# Scaling and the keyboard zoom as a user meets them, on a desktop set to 144 DPI: the program
# draws at the DPI Windows gives the window of a per-monitor aware process (WINDOW_PROBE, such a
# process, says which): 144 under Wine 8, 1.5 pixels a point; Wine 10 gives such a window 96 at
# that setting, and the program draws at 1.
#   dpi_zoom_test.sh VELOMIRE_EXE PREFIX_DIR WINDOW_PROBE
# PREFIX_DIR is a Wine prefix of this test's own (made on first use): the desktop DPI is a setting
# of the whole prefix, and changing the shared one would disturb every other test.
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 3 ] || fail "usage: $0 VELOMIRE_EXE PREFIX_DIR WINDOW_PROBE"
exe=$1 probe=$3

. "$WINE_ENV_SH"
VELOMIRE_WINEPREFIX=$2
velomire_wine_up || fail "could not set up the Wine prefix $2"
restore_dpi() {
    timeout 60 wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
}
trap '_e2e_cleanup; restore_dpi; velomire_env_down' EXIT
timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >/dev/null 2>&1 || fail "could not set the desktop to 144 DPI"

# expect_radius ID POINTS WHAT: the arc's outer edge (radius 48 points plus half the 3-point
# line) at POINTS times the pixels per point of the window's DPI, within the anti-aliased fringe.
expect_radius() {
    local r want
    r=$(arc_radius "$1" 248)
    want=$(awk -v p="$2" -v d="$dpi" 'BEGIN { printf "%.2f", p * d / 96 }')
    awk -v r="$r" -v w="$want" 'BEGIN { exit !(r >= w - 1.5 && r <= w + 1.5) }' ||
        fail "$3: the arc reaches $r px from the centre, expected about $want px"
    pass "$3: arc radius $r px (expected $want)"
}

# press KEYS COUNT: one key press per frame at most, as a user types them.
press() {
    local i
    for i in $(seq "$2"); do
        xdotool key --clearmodifiers "$1"
        sleep 0.15
    done
    sleep 0.3  # the zoom applies at the next frame's start
}

start_app "$exe"
W=$(wait_window Velomire) || exit 1
wait_first_frame "$W" 248
size=$(window_size "$W")
[ "$size" = 800x600 ] || fail "client area is $size at 144 DPI, not 800x600"
pass "client area still 800x600 at 144 DPI"
dpi=$(timeout 30 wine "$probe" --own-dpi 2>/dev/null | tr -d '\r' | sed -n 's/^dpi=//p')
[ "$dpi" = 144 ] || [ "$dpi" = 96 ] || fail "a per-monitor aware window's DPI is '$dpi'"
pass "a per-monitor aware window's DPI: $dpi"
expect_radius "$W" 49.5 "at the window's $dpi DPI"

xdotool windowactivate --sync "$W" >/dev/null 2>&1 || fail "could not activate the window"
press ctrl+equal 3
expect_radius "$W" "$(awk 'BEGIN { print 49.5 * 1.3 }')" "Ctrl+= three times (zoom 1.3)"
press ctrl+0 1
expect_radius "$W" 49.5 "Ctrl+0 (zoom 1.0)"
press ctrl+minus 8
expect_radius "$W" "$(awk 'BEGIN { print 49.5 * 0.2 }')" "Ctrl+- eight times (zoom 0.2)"
press ctrl+minus 3
expect_radius "$W" "$(awk 'BEGIN { print 49.5 * 0.2 }')" "Ctrl+- at 0.2 stops there"

close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS; $(app_output)"
pass "closed with status 0"
