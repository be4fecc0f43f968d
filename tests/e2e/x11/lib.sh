# What the X11 end-to-end tests add to ../linux/lib.sh; sourced by each test, which runs inside
# session.sh. The program under test is $VELOMIRE (set by ctest).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../linux/lib.sh"
. "$here/../layout_zoom.sh"
scripts_lib=$(cd "$here/../../../scripts/lib" && pwd)  # what the tests share with the measurements

# Sets wid, the window, once shown.
wait_for_window() {
    # The program's own window (its _NET_WM_PID): a window manager may title a frame of its own
    # after the client (mutter 48 does), and such a frame is no client area.
    wid=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$app_pid" --name '^Velomire$' \
        2>/dev/null | head -1)
    [ -n "$wid" ]
}

# Closes the window as a user would (through the window manager) and checks the outcome.
close_app_expecting_success() {
    wmctrl -c Velomire
    expect_clean_exit
}

client_size() { xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
# The client area in screen pixels: "X Y WIDTH HEIGHT".
client_rect() {
    xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
summary() { "$e2e_linux/screen.py" summary "$wid"; }

# Waits until `summary` shows panel colour $1 (e.g. 27,27,27); prints the last summary.
wait_for_panel() {
    local want=$1 s
    for _ in $(seq 40); do
        s=$(summary)
        [ "$(echo "$s" | field panel)" = "$want" ] && break
        sleep 0.1
    done
    echo "$s"
}

# Waits until the window shows size $1 (WxH) and panel colour $2; prints the last summary.
wait_for_view() {
    local s
    for _ in $(seq 40); do
        s=$(summary)
        [ "$(echo "$s" | field width)x$(echo "$s" | field height) $(echo "$s" | field panel)" = "$1 $2" ] && break
        sleep 0.1
    done
    echo "$s"
}

# zoom_under_layout "ARGS": the layout (its setxkbmap arguments) switched while the program runs,
# the keys of ../layout_zoom.sh's steps for it pressed from zoom 1.0 and the zoom each leaves
# checked on screen.
zoom_under_layout() {
    local keys effect by what zoom=1.0
    # shellcheck disable=SC2086  # the layout's setxkbmap arguments
    setxkbmap $1
    sleep 0.3
    while read -r -u 3 keys effect by what; do
        xdotool key --clearmodifiers "$keys"
        # A key that changes nothing shows nothing to wait for: give it the time to act.
        [ "$effect" = none ] && sleep 0.3
        zoom=$(layout_zoom_after "$zoom" "$effect")
        expect_arc_scale "$zoom" "$what (by its $by)"
    done 3< <(layout_zoom_steps "$1")
}
# zoom_through_layouts: zoom_under_layout for each layout of ../layout_zoom.sh in turn.
zoom_through_layouts() {
    local layout
    while IFS= read -r -u 4 layout; do zoom_under_layout "$layout"; done 4< <(layout_zoom_layouts)
}
