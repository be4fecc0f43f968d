#!/bin/bash
# Start-up choice and failures: the environment variable forces a window system; no compositor
# and no X display, an unknown forced name, or no OpenGL driver give one error line and status
# 1; a compositor that goes away while the program runs gives the error line and status 1,
# without hanging.
. "$(dirname "$0")/lib.sh"

# expect_error "what" PATTERN ENV...: the program, run with ENV, writes one error line that
# matches PATTERN and ends with status 1.
expect_error() {
    local what=$1 pattern=$2 status=0
    shift 2
    timeout 20 env "$@" "$VELOMIRE" 2>"$work/err" || status=$?
    check "$what: status 1 (got $status)" [ "$status" -eq 1 ]
    check "$what: one error line ($(head -c 300 "$work/err"))" one_line_matching "$pattern" "$work/err"
}
one_line_matching() { [ "$(wc -l <"$2")" -eq 1 ] && grep -qE "$1" "$2"; }

expect_error "no compositor, no X display" '^Error: event loop error \(.*XOpenDisplay' \
    -u WAYLAND_DISPLAY -u DISPLAY
expect_error "a compositor named that does not answer, no X display" \
    '^Error: event loop error \(wl_display_connect: no compositor at "nowhere-7"; XOpenDisplay' \
    -u DISPLAY WAYLAND_DISPLAY=nowhere-7
expect_error "forced X11 with no X display" '^Error: event loop error \(XOpenDisplay' \
    VELOMIRE_WINDOW_SYSTEM=x11
expect_error "forced Wayland with no compositor" '^Error: event loop error \(wl_display_connect' \
    VELOMIRE_WINDOW_SYSTEM=wayland WAYLAND_DISPLAY=nowhere-7
expect_error "an unknown forced window system" '^Error: event loop error \(VELOMIRE_WINDOW_SYSTEM is "gtk"' \
    VELOMIRE_WINDOW_SYSTEM=gtk

# No OpenGL driver where EGL looks: one line saying what to install, none of the loader's own.
expect_error "no OpenGL driver" \
    '^Error: no OpenGL driver found \(install libgl1-mesa-dri or your GPU.s driver; EGL: eglInitialize' \
    VELOMIRE_WINDOW_SYSTEM=wayland "${no_gl_driver[@]}"

# Forced Wayland with the compositor there: the window appears as without the variable.
app_env=(VELOMIRE_WINDOW_SYSTEM=wayland)
start_app
app_env=()
check "forced Wayland: the window is shown ($(rect))" [ "$(rect | cut -d' ' -f2)" = "800x600" ]

# The compositor goes away mid-run (last: the session's compositor is gone afterwards).
kill -9 "$VELOMIRE_SWAY_PID"
status=0
timeout 10 tail --pid="$app_pid" -f /dev/null
wait "$app_pid" || status=$?
app_pid=
check "compositor gone: status 1 (got $status)" [ "$status" -eq 1 ]
check "compositor gone: one error line ($(head -c 300 "$work/stderr"))" \
    grep -qxE 'Error: event loop error \(the connection to the compositor was lost\)' "$work/stderr"
check "compositor gone: nothing else on stderr" [ "$(wc -l <"$work/stderr")" -eq 1 ]
finish
