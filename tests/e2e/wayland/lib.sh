# What the Wayland end-to-end tests share; sourced by each test, which runs inside session.sh
# (sway, headless). The program under test is $VELOMIRE (set by ctest).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../checks.sh"
screen="$here/../x11/screen.py"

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

# Starts the program; sets app_pid once its window is in the tree with a size.
start_app() {
    env "${app_env[@]}" "$VELOMIRE" "$@" 2>"$work/stderr" &
    app_pid=$!
    for _ in $(seq 200); do
        [ -n "$(view)" ] && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$(view)" ]; then
        echo "the window did not appear; stderr:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    sleep 0.3  # a few frames, so that what follows sees a steady window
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
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }
differ() { ! cmp -s "$1" "$2"; }

# expect_arc_scale PIXELS_PER_POINT "what" [OUTPUT_SCALE]: the arc's outer edge settles (bounded
# wait) at 49.5 points times PIXELS_PER_POINT from the centre, within a pixel, and nothing beyond
# it differs from the panel (at output scale 1).
expect_arc_scale() {
    local want r s
    want=$(/usr/bin/python3 -c "print(49.5 * $1 + 0.5)")
    for _ in $(seq 30); do
        s=$(summary "${3:-1}")
        r=$(echo "$s" | field radius)
        near "$r" "$want" 1 && break
        sleep 0.1
    done
    check "$2 (arc reaches $r px, want about $want)" near "$r" "$want" 1
    # Nothing of an earlier picture stays. At output scale 2 the 800x600 window reaches past the
    # headless output, so the screenshot holds pixels that are not the window's.
    [ "${3:-1}" = 1 ] || return 0
    check "$2: every pixel beyond the arc is the panel's ($(echo "$s" | field stray) stray)" \
        [ "$(echo "$s" | field stray)" = 0 ]
}
