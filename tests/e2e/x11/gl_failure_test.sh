#!/bin/bash
# Runner errors become one line on standard error and exit status 1, and the window is never
# shown: no display at all, no OpenGL interface (neither EGL nor GLX), no OpenGL driver (with the
# drivers' loader messages kept off standard error), OpenGL below 2.0; and a display that goes
# away while the program runs.
# Run with session.sh --no-glx, so that the display offers no GLX.
. "$(dirname "$0")/lib.sh"
. "$scripts_lib/xvfb.sh"

expect_error() {  # expect_error "what" PATTERN [ENV...]
    local what=$1 pattern=$2 status=0
    shift 2
    env "$@" timeout 20 "$VELOMIRE" 2>"$work/stderr" >"$work/stdout" || status=$?
    check "$what: exit status 1 (got $status)" [ "$status" -eq 1 ]
    check "$what: exactly one line on standard error" [ "$(wc -l <"$work/stderr")" -eq 1 ]
    check "$what: the line matches '$pattern' (got '$(cat "$work/stderr")')" \
        grep -qE "$pattern" "$work/stderr"
    check "$what: nothing on standard output" [ ! -s "$work/stdout" ]
    check "$what: no window was shown" \
        [ -z "$(xdotool search --onlyvisible --name '^Velomire$' 2>/dev/null)" ]
}

check "this display has no GLX" bash -c '! xdpyinfo | grep -q "^    GLX$"'

driver_missing='^Error: no OpenGL driver found \(install libgl1-mesa-dri or your GPU.s driver; EGL: '

# No vendor library for EGL either: EGL has no driver.
expect_error "no EGL, no GLX" "$driver_missing.+; GLX: the display has no GLX extension\)$" \
    __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json

# An OpenGL that reports version 1.4 once a context exists.
expect_error "OpenGL 1.4" '^Error: painter error \(.*\)$' MESA_GL_VERSION_OVERRIDE=1.4

expect_error "no display" '^Error: event loop error \(XOpenDisplay: cannot open display ":99999"\)$' \
    DISPLAY=:99999

# No driver where EGL and GLX look: Mesa's loaders complain of each one they fail to open, and
# GLX falls back to contexts the X server renders, where it allows them (+iglx), which serve
# OpenGL 1.4 at most. The one line all the same, saying what to install. Each run has an X server
# of its own: Debian 13's Xvfb (21.1.16) crashes as such a context is made.
iglx_display() {  # starts Xvfb +iglx: its display in $iglx, its process in $iglx_pid
    velomire_start_xvfb +iglx || fail "Xvfb +iglx did not start"
    iglx=$VELOMIRE_XVFB_DISPLAY iglx_pid=$VELOMIRE_XVFB_PID
}
iglx_done() { kill "$iglx_pid" 2>/dev/null; wait "$iglx_pid" 2>/dev/null; }
iglx_display
expect_error "no driver, indirect GLX" "$driver_missing"'eglInitialize: .+; GLX: no direct rendering' \
    DISPLAY="$iglx" "${no_gl_driver[@]}"
iglx_done
# What the program keeps off its standard error, asked for (LIBGL_DEBUG): Mesa 22's loader names
# the drivers it failed to open, Mesa 25's GLX the screen it could not make.
iglx_display
check "no driver: Mesa had something to say" \
    bash -c "DISPLAY='$iglx' ${no_gl_driver[*]} LIBGL_DEBUG=verbose \
        timeout 20 '$VELOMIRE' 2>&1 | grep -qE 'MESA-LOADER|glx: failed'"
iglx_done

# The X server goes away under the running program: the same one line and status 1.
velomire_start_xvfb || fail "a second Xvfb did not start"
xvfb2=$VELOMIRE_XVFB_PID display2=$VELOMIRE_XVFB_DISPLAY
DISPLAY="$display2" "$VELOMIRE" 2>"$work/stderr" &
app=$!
# Running means its window is up: a loaded machine may take longer than any fixed pause to get
# there, and a server that dies during set-up is another case.
DISPLAY="$display2" timeout 20 xdotool search --sync --onlyvisible \
    --name '^Velomire$' >/dev/null 2>&1
sleep 0.3
kill "$xvfb2"
wait "$xvfb2" 2>/dev/null
status=0
wait "$app" || status=$?
check "server gone: exit status 1 (got $status)" [ "$status" -eq 1 ]
check "server gone: one error line (got '$(cat "$work/stderr")')" \
    [ "$(cat "$work/stderr")" = "Error: event loop error (the connection to the X server was lost)" ]

finish
