#!/bin/bash
# Minimised, nothing is drawn and nothing wakes the program; restored, frames come again at once,
# with nothing of the old picture left; closed while minimised, it still ends cleanly. Frames are
# counted at each swap by the preloaded swap_log probe ($SWAP_LOG_LIB).
#   hidden_test.sh [mutter]
# Under openbox (session.sh --wm) a minimised window is unmapped. mutter, the window manager of
# GNOME on X11, keeps it mapped for thumbnails and says so only in WM_STATE and
# _NET_WM_STATE_HIDDEN; with "mutter" the test starts it on the session's display and bus.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
. "$scripts_lib/x_wm.sh"
. "$scripts_lib/hidden_cost.sh"

if [ "${1:-}" = mutter ]; then
    trap 'cleanup_app; kill $x_wm_pid 2>/dev/null; wait $x_wm_pid 2>/dev/null; rm -rf "$work"' EXIT
    x_wm_start_mutter "$work/mutter.log" || { echo "mutter did not start" >&2; exit 1; }
fi

minimise() {
    x_minimise "$wid"
    check "the window manager calls it iconic" x_iconic "$wid"
    # A frame already on its way when the minimise arrived may still be presented.
    sleep 0.5
}
# Voluntary context switches of every thread: each is a sleep of the program that ended.
wakeups() { process_wakeups "$app_pid"; }

start_app_logging_frames
# The program's own window: mutter 48 draws frames through a client of its own, whose frame
# windows carry the same title.
wid=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Velomire$' | head -1)
check "turning before it is minimised" [ "$(frames_during 1)" -gt 10 ]
minimise
w0=$(wakeups)
during=$(frames_during 3)
woken=$(($(wakeups) - w0))
check "no frame while minimised ($during in 3 s)" [ "$during" -eq 0 ]
# No timer of its own: what wakes it is the window system, which says nothing here. A handful
# allows for the test's own reading of the window and a busy machine.
check "hardly woken while minimised ($woken times in 3 s)" [ "$woken" -le 6 ]
check "still running while minimised" kill -0 "$app_pid"

before=$(frames_so_far)
wmctrl -i -a "$wid"
s=$(wait_for_view 800x600 27,27,27)
check "frames again once restored ($(($(frames_so_far) - before)) so far)" \
    [ "$(($(frames_so_far) - before))" -gt 0 ]
check "restored with the exact panel ($(echo "$s" | field panel))" \
    [ "$(echo "$s" | field panel)" = "27,27,27" ]
check "restored: every pixel beyond the arc is the panel's" [ "$(echo "$s" | field stray)" = 0 ]
check "turning again" [ "$(frames_during 1)" -gt 10 ]

# Closed from the taskbar while minimised: the close still gets its frame and ends the program.
minimise
close_app_expecting_success
finish
