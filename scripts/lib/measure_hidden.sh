#!/bin/bash
# measure_hidden.sh x11|x11-mutter|sway RUNS SECONDS PROGRAM
#     (run inside tests/e2e/x11/session.sh, with --wm for x11, or tests/e2e/wayland/session.sh)
# What the program costs while its window is hidden: minimised by the window manager on X11
# (xdotool windowminimize, as the title bar's button does; x11-mutter starts mutter as the window
# manager, which keeps a minimised window mapped), on another workspace in sway. Per run,
# over SECONDS after half a second hidden: the program's CPU (all threads) and wake-ups a second,
# the frames it presented (swap_log, named by SWAP_LOG_LIB), the display server's CPU beside the
# same server with no client at all; then, shown again, the frames of the next second. Prints the
# medians. Nothing is asserted.
set -u
mode=$1 runs=$2 seconds=$3 program=$4
: "${SWAP_LOG_LIB:?SWAP_LOG_LIB must name libswap_log.so}"
server_pid=${VELOMIRE_SWAY_PID:-${VELOMIRE_XVFB_PID:-}}
: "${server_pid:?run inside tests/e2e/x11/session.sh or tests/e2e/wayland/session.sh}"
. "$(dirname "$0")/hidden_cost.sh"
. "$(dirname "$0")/x_wm.sh"
dir=$(mktemp -d)
pid=''
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; [ -n "$x_wm_pid" ] && kill $x_wm_pid 2>/dev/null; rm -rf "$dir"' EXIT
if [ "$mode" = x11-mutter ]; then
    x_wm_start_mutter "$dir/mutter.log" || { echo "mutter did not start" >&2; exit 1; }
    mode=x11
fi

shown() {  # true once the program's window is on screen
    case $mode in
    x11) wid=$(xdotool search --onlyvisible --name '^Velomire$' 2>/dev/null | head -1) && [ -n "$wid" ] ;;
    sway) swaymsg -t get_tree | grep -q "\"pid\": $pid," ;;
    esac
}
hide() {
    case $mode in
    x11) x_minimise "$wid" ;;
    sway) swaymsg workspace 2 >/dev/null ;;
    esac
}
show() {
    case $mode in
    x11) wmctrl -i -a "$wid" ;;
    sway) swaymsg workspace 1 >/dev/null ;;
    esac
}
frames() { wc -l <"$dir/swaps"; }

for run in $(seq "$runs"); do
    read -r idle_cpu _ < <(cost_over "$seconds" "$server_pid")
    : >"$dir/swaps"
    SWAP_LOG=$dir/swaps LD_PRELOAD=$SWAP_LOG_LIB $program >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do shown && break; sleep 0.05; done
    shown || { echo "run $run: no window" >&2; exit 1; }
    sleep 1
    hide
    sleep 0.5
    n0=$(frames)
    { read -r cpu wakeups; read -r server_cpu _; } < <(cost_over "$seconds" "$pid" "$server_pid")
    n1=$(frames)
    show
    sleep 1
    n2=$(frames)
    kill $pid
    wait $pid 2>/dev/null
    pid=
    echo "$cpu $wakeups $((n1 - n0)) $server_cpu $idle_cpu $((n2 - n1))" | tee -a "$dir/runs" |
        sed "s/^/run $run: /"
done
col() { awk -v c="$1" '{print $c}' "$dir/runs" | hidden_median; }
echo "medians of $runs runs, hidden for $seconds s; 100 % = one core"
echo "| program CPU | program wake-ups/s | frames while hidden | display server CPU | same server, no client | frames in the second after showing |"
echo "|---|---|---|---|---|---|"
echo "| $(col 1) % | $(col 2) | $(col 3) | $(col 4) % | $(col 5) % | $(col 6) |"
