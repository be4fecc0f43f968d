#!/bin/bash
# The X11 soak, inside tests/e2e/x11/session.sh --wm (see scripts/soak).
. "$(dirname "$0")/common.sh"
app=$ROOT/build/linux-release/src/velomire
probe=$ROOT/build/linux-release/tools/swap_log/libswap_log.so

"$ROOT/tests/e2e/linux/stand_in_portal.py" 2 >"$SOAK_OUT/portal.out" 2>&1 &
portal_pid=$!
trap 'kill "$portal_pid" 2>/dev/null' EXIT
for _ in $(seq 100); do grep -q READY "$SOAK_OUT/portal.out" && break; sleep 0.05; done

SWAP_LOG=$SOAK_OUT/swaps LD_PRELOAD=$probe "$app" 2>"$SOAK_OUT/stderr" &
soak_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velomire$' 2>/dev/null | head -1)
[ -n "$wid" ] || { echo "soak: the window did not appear" >&2; exit 1; }
# A client that asks the moment the window shows can find the application never listed on the
# accessibility bus (seen under load); the soak looks at a program that has settled.
sleep 2

close_window() { timeout 10 wmctrl -c Velomire; }

# One step: the theme flips (dark, light, ...), the zoom steps, pyatspi reads the window, and
# whether the spinner turns.
step() {
    timeout 10 gdbus call --session --timeout 5 --dest org.freedesktop.portal.Desktop \
        --object-path /org/freedesktop/portal/desktop --method org.velomire.Test.Set \
        color-scheme $((1 + $1 % 2)) >/dev/null
    timeout 10 xdotool key --window "$wid" "ctrl+$(zoom_key "$1")"
    local a11y
    a11y=$(timeout 20 "$ROOT/tools/soak/atspi_poll.py" 2>/dev/null | awk '{print $2}')
    echo "${a11y:-timeout} $(turning xwd -silent -id "$wid")"
}

printf 't\trss_kib\tfds\tthreads\tatspi\tspinner\n' >"$SOAK_OUT/samples.tsv"
soak_loop step
close_and_report X11
