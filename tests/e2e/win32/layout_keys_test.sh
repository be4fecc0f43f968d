#!/bin/bash
# The keyboard zoom under the French and Dvorak layouts, as the X server gives them to Wine: the
# keys and zooms of ../layout_zoom.sh, which the Linux program's keys tests press too, so both
# programs answer the same keys alike (a key whose character the zoom does not know counts by its
# US position, as the French ")" and "à" keys do).
#   layout_keys_test.sh VELOMIRE_EXE
# Wine 8 tells a Windows program that each key of the Dvorak layout sits where a US keyboard has
# its character (the Dvorak "[" on the US "[" key); Wine 10 tells where it is. Under Wine 8 the
# Dvorak keys that count by their place are left out.
. "$(dirname "$0")/lib.sh" "$@"
. "$E2E_DIR/../layout_zoom.sh"
[ $# -eq 1 ] || fail "usage: $0 VELOMIRE_EXE"
exe=$1
# The display is shared with the other tests: its layout goes back to US whatever happens.
trap '_e2e_cleanup; setxkbmap us' EXIT

# expect_zoom ID ZOOM WHAT: the arc's outer edge (48 points plus half the 3-point line) at ZOOM
# pixels per point (96 DPI), within the anti-aliased fringe.
expect_zoom() {
    local r want
    r=$(arc_radius "$1" 248)
    want=$(awk -v z="$2" 'BEGIN { printf "%.2f", 49.5 * z }')
    awk -v r="$r" -v w="$want" 'BEGIN { exit !(r >= w - 1.5 && r <= w + 1.5) }' ||
        fail "$3: the arc reaches $r px from the centre, expected about $want px"
    pass "$3: arc radius $r px (expected $want)"
}

wine_major=$(wine --version | sed -n 's/^wine-\([0-9]*\).*/\1/p')

while IFS= read -r -u 4 layout; do
    # Wine reads the X server's layout as a program starts.
    # shellcheck disable=SC2086  # the layout's setxkbmap arguments
    setxkbmap $layout || fail "setxkbmap $layout"
    start_app "$exe"
    W=$(wait_window Velomire) || exit 1
    wait_first_frame "$W" 248
    xdotool windowactivate --sync "$W" >/dev/null 2>&1 || fail "could not activate the window"
    zoom=1.0
    expect_zoom "$W" "$zoom" "$layout: at start"
    while read -r -u 3 keys effect by what; do
        if [ "$by" = place ] && [ "$effect" != none ] && [ "$layout" != fr ] &&
            [ "${wine_major:-0}" -lt 9 ]; then
            echo "skipped under Wine $wine_major, which places the key by its character: $what"
            continue
        fi
        xdotool key --clearmodifiers "$keys"
        sleep 0.4  # the zoom applies at the next frame's start
        zoom=$(layout_zoom_after "$zoom" "$effect")
        expect_zoom "$W" "$zoom" "$what (by its $by)"
    done 3< <(layout_zoom_steps "$layout")
    close_with_wm_request "$W"
    wait_app_exit "$E2E_EXIT_WAIT"
    [ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS; $(app_output)"
    pass "$layout: closed with status 0"
done 4< <(layout_zoom_layouts)
