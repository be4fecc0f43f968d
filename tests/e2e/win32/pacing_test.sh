#!/bin/bash
# Frames paced to the display: Xvfb never makes a swap wait, so a program that draws whenever a
# frame is due would draw thousands a second. Frames are counted outside the program, from Wine's
# own trace of its OpenGL driver (one wglSwapBuffers line per presented frame). The frames are
# drawn without helper threads. Minimised, none are drawn; restored, they come again.
#   pacing_test.sh VELOMIRE_EXE
. "$(dirname "$0")/lib.sh" "$@"
. "$E2E_DIR/../pacing.sh"
. "$E2E_DIR/../../../scripts/lib/x_wm.sh"
. "$E2E_DIR/../../../scripts/lib/hidden_cost.sh"
[ $# -ge 1 ] || fail "usage: $0 VELOMIRE_EXE"

WINEDEBUG=-all,trace+wgl start_app "$1"
W=$(wait_window Velomire) || exit 1
swaps() { grep -c wglSwapBuffers "$WORK/stderr"; }
sleep 1
s0=$(swaps) t0=$EPOCHREALTIME
sleep 4
s1=$(swaps) t1=$EPOCHREALTIME
rate=$(awk -v n=$((s1 - s0)) -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", n / (b - a)}')
# Never above the display's 60 a second; a busy machine may delay frames, but a spinner that
# stopped would show as none at all.
at_most_one_frame_per_refresh "$rate" || fail "$rate frames a second, more than one per refresh"
awk -v r="$rate" 'BEGIN {exit !(r >= 10)}' || fail "only $rate frames a second"
pass "$rate frames a second while spinning"

# The host's software rasteriser would start a thread per processor and wake every one of them for
# each frame; the program draws on its drawing thread alone.
program=$(pgrep -P "$APP_PID" | head -1)
[ -n "$program" ] || fail "no program process under $APP_PID"
helpers=$(cat /proc/"$program"/task/*/comm 2>/dev/null | grep -c '^llvmpipe-')
[ "$helpers" = 0 ] || fail "$helpers rasteriser threads"
pass "no rasteriser threads beside the drawing thread"

# Minimised, nothing is drawn and nothing wakes the program (voluntary context switches of all
# its threads: each is a sleep that ended); restored, frames come again.
wakeups() { process_wakeups "$program"; }
minimise() {
    x_minimise "$W"
    # A frame already on its way when the minimise arrived may still be presented.
    sleep 0.5
}
minimise
s0=$(swaps) w0=$(wakeups)
sleep 3
s1=$(swaps) w1=$(wakeups)
[ $((s1 - s0)) = 0 ] || fail "$((s1 - s0)) frames in 3 s while minimised"
pass "no frame while minimised"
# No timer of its own; a handful allows for a busy machine.
[ $((w1 - w0)) -le 6 ] || fail "woken $((w1 - w0)) times in 3 s while minimised"
pass "woken $((w1 - w0)) times in 3 s while minimised"
wmctrl -i -a "$W"
sleep 1
s2=$(swaps)
[ $((s2 - s1)) -gt 10 ] || fail "only $((s2 - s1)) frames in the second after restoring"
pass "$((s2 - s1)) frames in the second after restoring"

# Closed while minimised, the close still gets its frame and ends the program.
minimise
close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS after closing"
pass "exit status 0 after closing while minimised"
