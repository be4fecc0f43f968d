#!/bin/bash
# The Wayland soak, inside tests/e2e/wayland/session.sh (sway, headless; see scripts/soak).
. "$(dirname "$0")/common.sh"
portal=$ROOT/tests/e2e/linux/stand_in_portal.py
app=$ROOT/build/linux-release/src/velomire
probe=$ROOT/build/linux-release/tools/swap_log/libswap_log.so

"$portal" 2 >"$SOAK_OUT/portal.out" 2>&1 &
portal_pid=$!
trap 'kill "$portal_pid" 2>/dev/null' EXIT
for _ in $(seq 100); do grep -q READY "$SOAK_OUT/portal.out" && break; sleep 0.05; done

SWAP_LOG=$SOAK_OUT/swaps LD_PRELOAD=$probe "$app" 2>"$SOAK_OUT/stderr" &
soak_pid=$!

# The window's place in sway's tree ("x,y WxH", logical pixels), empty until it is mapped.
rect() {
    timeout 10 swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(n):
    if n.get("pid") == pid and n["rect"]["width"] > 0:
        r = n["rect"]
        print("%d,%d %dx%d" % (r["x"], r["y"], r["width"], r["height"]))
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$soak_pid"
}
for _ in $(seq 200); do
    [ -n "$(rect)" ] && break
    sleep 0.1
done
[ -n "$(rect)" ] || { echo "soak: the window did not appear" >&2; exit 1; }
sleep 2  # as on X11: the accessibility bus lists a program that has settled

close_window() { timeout 10 swaymsg -q "[pid=$soak_pid] kill"; }

# One step: the theme flips (dark, light, ...), the zoom steps (the window has the keyboard focus:
# sway focuses the one window it has), pyatspi reads the window, and whether the spinner turns.
step() {
    timeout 10 gdbus call --session --timeout 5 --dest org.freedesktop.portal.Desktop \
        --object-path /org/freedesktop/portal/desktop --method org.velomire.Test.Set \
        color-scheme $((1 + $1 % 2)) >/dev/null
    timeout 10 wtype -M ctrl -k "$(zoom_key "$1")" -m ctrl
    local a11y
    a11y=$(timeout 20 "$ROOT/tools/soak/atspi_poll.py" 2>/dev/null | awk '{print $2}')
    echo "${a11y:-timeout} $(turning grim -t ppm -g "$(rect)" -)"
}

printf 't\trss_kib\tfds\tthreads\tatspi\tspinner\n' >"$SOAK_OUT/samples.tsv"
soak_loop step
close_and_report Wayland
