# What the X11 end-to-end tests share; sourced by each test, which runs inside session.sh.
# The program under test is $VELOMIRE (set by ctest).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../checks.sh"

# Starts the program with the given arguments; sets app_pid and wid (its window, once shown).
start_app() {
    env "${app_env[@]}" "$VELOMIRE" "$@" 2>"$work/stderr" &
    app_pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velomire$' 2>/dev/null | head -1)
    if [ -z "$wid" ]; then
        echo "the window did not appear; stderr:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    # A few frames, so that what follows sees a steady window.
    sleep 0.3
}

# Closes the window as a user would (through the window manager) and checks the outcome.
close_app_expecting_success() {
    wmctrl -c Velomire
    expect_clean_exit
}

client_size() { xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
summary() { "$here/screen.py" summary "$wid"; }
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }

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

# expect_arc_scale SCALE "what": the arc's outer edge settles (bounded wait) at 49.5 points times
# SCALE pixels per point from the centre, within a pixel, and nothing beyond it differs from the panel.
expect_arc_scale() {
    local want r s
    want=$(/usr/bin/python3 -c "print(49.5 * $1 + 0.5)")
    for _ in $(seq 30); do
        s=$(summary)
        r=$(echo "$s" | field radius)
        near "$r" "$want" 1 && break
        sleep 0.1
    done
    check "$2 (arc reaches $r px, want about $want)" near "$r" "$want" 1
    # Only the spinner's square is redrawn in most frames: nothing of an earlier picture stays.
    check "$2: every pixel beyond the arc is the panel's ($(echo "$s" | field stray) stray)" \
        [ "$(echo "$s" | field stray)" = 0 ]
}
