#!/bin/bash
# Start-up choice and failures: the environment variable forces a window system; no compositor
# and no X display (WAYLAND_DISPLAY naming nothing, no XDG_RUNTIME_DIR, WAYLAND_SOCKET naming no
# descriptor), an unknown forced name, or no OpenGL driver give one error line, naming what was
# tried, and status 1; without XDG_RUNTIME_DIR but with an X display the program runs on X11 with
# nothing on stderr; a compositor that goes away while the program runs gives the error line and
# status 1, without hanging.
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
# libwayland's own line about it goes into the details, not on a line of its own.
expect_error "no XDG_RUNTIME_DIR, no X display" \
    '^Error: event loop error \(wl_display_connect: no compositor at "'"$WAYLAND_DISPLAY"'": XDG_RUNTIME_DIR (is invalid or )?not set in the environment; XOpenDisplay' \
    -u XDG_RUNTIME_DIR -u DISPLAY
expect_error "WAYLAND_SOCKET naming no descriptor, no X display" \
    '^Error: event loop error \(wl_display_connect: no compositor on WAYLAND_SOCKET "99"; XOpenDisplay' \
    -u DISPLAY WAYLAND_SOCKET=99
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

# No XDG_RUNTIME_DIR but an X display: the window on X11, and nothing of libwayland's on stderr.
xvfb_pid=
trap 'cleanup_app; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/x-display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/x-display" ] && break; sleep 0.05; done
x_display=":$(head -1 "$work/x-display")"
env -u XDG_RUNTIME_DIR DISPLAY="$x_display" "$VELOMIRE" 2>"$work/stderr" &
app_pid=$!
wid=$(DISPLAY="$x_display" timeout 20 xdotool search --sync --onlyvisible --name '^Velomire$' | head -1)
check "no XDG_RUNTIME_DIR: the window on X11 (window ${wid:-none})" [ -n "$wid" ]
sleep 0.5
# No window manager here to ask for the close: the window destroyed, the program ends all the same.
[ -n "$wid" ] && DISPLAY="$x_display" xdotool windowclose "$wid"
expect_clean_exit
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=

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
