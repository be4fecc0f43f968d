#!/bin/bash
# The program's window as a user meets it: title, client size, what it shows, its icon, and how it
# ends when closed.
#   window_test.sh VELOMIRE_EXE BASELINE_EXE alt-f4|wm-close [PROGRAM ARGS...]
# BASELINE_EXE is a plain GL program that sets no icon: its _NET_WM_ICON is Wine's default, which
# Velomire's own icon must replace.
. "$(dirname "$0")/lib.sh" "$@"
[ $# -ge 3 ] || fail "usage: $0 VELOMIRE_EXE BASELINE_EXE alt-f4|wm-close [ARGS...]"
exe=$1 baseline=$2 close_method=$3
shift 3

# Wine's default icon, from a window that never sets one.
start_app "$baseline"
W=$(wait_window "GL baseline") || exit 1
default_icon=$(net_wm_icon "$W")
close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ -n "$default_icon" ] || fail "Wine set no default _NET_WM_ICON; the icon check cannot work here"

start_app "$exe" "$@"
W=$(wait_window Velomire) || exit 1
pass "a window titled \"Velomire\" is visible (arguments: ${*:-none})"

title=$(xdotool getwindowname "$W")
[ "$title" = Velomire ] || fail "title is \"$title\""
size=$(window_size "$W")
[ "$size" = 800x600 ] || fail "client area is $size, not 800x600"
pass "client area 800x600"

wait_first_frame "$W" 248

# picture_report ID WIDTH HEIGHT: "PIXELS BAD BLACK WHERE" of one screenshot. Away from the ring
# of radius 46.5..49.5 px around the centre the whole window must be the light panel grey,
# exactly; the anti-aliased rims beside the ring may only hold values between the two; BLACK
# counts the arc's exact black on the ring.
picture_report() {
    window_pixels "$1" | awk -v w="$2" -v h="$3" '
        {
            i = NR - 1; x = i % w; y = int(i / w)
            dx = x + 0.5 - w / 2; dy = y + 0.5 - h / 2; d = sqrt(dx * dx + dy * dy)
            if (d < 44.5 || d > 51.5) {
                if ($1 != 248 || $2 != 248 || $3 != 248) {
                    bad++
                    if (bad <= 5) where = where sprintf(" (%d,%d)=%d,%d,%d", x, y, $1, $2, $3)
                }
            } else {
                if ($1 > 248 || $2 > 248 || $3 > 248) {
                    bad++
                    if (bad <= 5) where = where sprintf(" rim (%d,%d)=%d,%d,%d", x, y, $1, $2, $3)
                }
                if (d >= 46.5 && d <= 49.5 && $1 == 0 && $2 == 0 && $3 == 0) black++
            }
        }
        END { printf "%d %d %d%s\n", NR, bad + 0, black + 0, where }'
}

# expect_picture ID WIDTH HEIGHT WHAT: the picture above, with the arc's exact black somewhere on
# the ring. The arc can shrink to almost a point twice per 6.3 s cycle, so a shot without black
# is retaken a few times.
expect_picture() {
    local count bad black where
    for _ in 1 2 3 4 5 6; do
        read -r count bad black where <<<"$(picture_report "$1" "$2" "$3")"
        [ "$count" = $(($2 * $3)) ] || fail "$4: screenshot has $count pixels, not $2x$3"
        [ "$bad" = 0 ] || fail "$4: $bad pixels off the panel grey 248 or out of range:$where"
        if [ "$black" -gt 0 ]; then
            pass "$4: panel exactly (248,248,248); $black arc pixels exactly (0,0,0) on the ring"
            return
        fi
        sleep 0.3
    done
    fail "$4: no exact (0,0,0) arc pixel on the radius-48 ring in 6 screenshots"
}

# wait_size ID SIZE: waits (bounded) until the client area has SIZE ("WIDTHxHEIGHT").
wait_size() {
    local i
    for i in $(seq 50); do
        [ "$(window_size "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    fail "the client area is $(window_size "$1"), not $2"
}

expect_picture "$W" 800 600 "at start"

# The icon is given to the active window from the second frame on; wait for it to replace
# Wine's default, then expect the big and the small size (32 and 16 px under Wine).
icon=
deadline=$((SECONDS + 5))
while [ $SECONDS -lt $deadline ]; do
    icon=$(net_wm_icon "$W")
    [ -n "$icon" ] && [ "$icon" != "$default_icon" ] && break
    sleep 0.1
done
[ -n "$icon" ] || fail "no _NET_WM_ICON on the window"
[ "$icon" != "$default_icon" ] || fail "the window still has Wine's default icon after 5 s"
sizes=$(awk -v RS=', ' '
    BEGIN { want = "w" }
    want == "w" { w = $1; want = "h"; next }
    want == "h" { printf "%dx%d ", w, $1; left = w * $1; want = left ? "px" : "w"; next }
    want == "px" { if (--left == 0) want = "w" }' <<<"$icon")
case "$sizes" in
*32x32*16x16* | *16x16*32x32*) ;;
*) fail "icon sizes are \"$sizes\", expected 32x32 and 16x16" ;;
esac
pass "icon set (${sizes% })"

# Frames after the first draw only what changed into a back buffer that keeps the last picture:
# after a resize (the ring moves to the new centre) and after minimise and restore, nothing an
# earlier frame drew may be left behind.
xdotool windowsize "$W" 640 480
wait_size "$W" 640x480
sleep 0.3
expect_picture "$W" 640 480 "after a resize to 640x480"
xdotool windowsize "$W" 800 600
wait_size "$W" 800x600
sleep 0.3
expect_picture "$W" 800 600 "after a resize back to 800x600"
xdotool windowminimize "$W"
sleep 0.5
wmctrl -i -a "$W"
sleep 0.5
expect_picture "$W" 800 600 "after minimise and restore"

case "$close_method" in
alt-f4) close_with_alt_f4 "$W" ;;
wm-close) close_with_wm_request "$W" ;;
*) fail "unknown close method $close_method" ;;
esac
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS after closing; $(app_output)"
[ -s "$WORK/stderr" ] && fail "standard error is not empty; $(app_output)"
[ -s "$WORK/stdout" ] && fail "standard output is not empty; $(app_output)"
[ -z "$(visible_window Velomire)" ] || fail "the window is still visible after the program ended"
pass "closed by $close_method: status 0, nothing on stdout or stderr"
