# What the Wayland end-to-end tests add to ../linux/lib.sh; sourced by each test, which runs
# inside session.sh (sway, headless) or starts a compositor of its own. The program under test is
# $VELOMIRE (set by ctest).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../linux/lib.sh"
screen="$e2e_linux/screen.py"

# The program's view in sway's tree: "name|app_id|shell|x,y WxH" (logical pixels), or with FIELD
# only that field of the view's node (e.g. fullscreen_mode: 0 none, 1 the output).
view() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
pid, field = int(sys.argv[1]), sys.argv[2]
def walk(n):
    if n.get("pid") == pid and n["rect"]["width"] > 0:
        r = n["rect"]
        if field:
            print(n.get(field, 0))
        else:
            print("%s|%s|%s|%d,%d %dx%d" % (n.get("name"), n.get("app_id"), n.get("shell"),
                                           r["x"], r["y"], r["width"], r["height"]))
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$app_pid" "${1:-}"
}
rect() { view | cut -d'|' -f4; }

# True once the program's window is in the tree with a size.
wait_for_window() {
    for _ in $(seq 200); do
        [ -n "$(view)" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$(view)" ]
}

# Closes the window as the compositor does (xdg_toplevel.close) and checks the outcome.
close_app_expecting_success() {
    swaymsg -q "[pid=$app_pid] kill"
    expect_clean_exit
}

# A screenshot of the window's content (at output scale $1, default 1), summarised by screen.py:
# "panel=R,G,B arc=R,G,B radius=F width=W height=H stray=N" in the screenshot's pixels.
summary() {
    grim -t ppm -s "${1:-1}" -g "$(rect)" "$work/shot.ppm" && "$screen" summary "file:$work/shot.ppm"
}
differ() { ! cmp -s "$1" "$2"; }

# Sizes as the program rounds them (halves away from zero): pixels_at LOGICAL SCALE, the pixels
# of a logical size (WxH) at SCALE; logical_at PIXELS SCALE, the logical size of so many pixels.
pixels_at() { _scaled_size "$1" "* $2"; }
logical_at() { _scaled_size "$1" "/ $2"; }
_scaled_size() {
    /usr/bin/python3 -c "import math; r = lambda v: math.floor(v + 0.5); w, h = '$1'.split('x')
print('%dx%d' % (r(int(w) $2), r(int(h) $2)))"
}
