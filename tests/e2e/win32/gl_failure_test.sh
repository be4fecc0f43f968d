#!/bin/bash
# When OpenGL cannot be set up the program must never show its window, must write exactly one
# "Error: ..." line on standard error and must end with status 1.
#   gl_failure_test.sh VELOMIRE_EXE missing-library|broken-library|no-glx|stderr-closed
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 2 ] || fail "usage: $0 VELOMIRE_EXE SCENARIO"
exe=$1 scenario=$2

# The program's own hook for a replacement OpenGL library.
gl_library_variable=VELOMIRE_OPENGL_LIBRARY

case "$scenario" in
missing-library | stderr-closed)
    export "$gl_library_variable=$WORK/no-such-dir/opengl32.dll"
    ;;
broken-library)
    # Not an executable image at all: LoadLibrary fails with ERROR_BAD_EXE_FORMAT.
    echo "this is not a DLL" >"$WORK/x.dll"
    export "$gl_library_variable=$WORK/x.dll"
    ;;
no-glx)
    # A display without GLX: opengl32 loads, but no pixel format can be set.
    . "$WINE_ENV_SH"
    velomire_start_xvfb -extension GLX || fail "could not start an Xvfb without GLX"
    _e2e_extra_pids+=("$VELOMIRE_XVFB_PID")
    export DISPLAY=$VELOMIRE_XVFB_DISPLAY
    ;;
*) fail "unknown scenario $scenario" ;;
esac
[ "$scenario" = stderr-closed ] && E2E_STDERR=closed

start_app "$exe"
watch_never_visible Velomire
wait_app_exit "$E2E_EXIT_WAIT"
pass "the window was never shown"
[ "$APP_STATUS" = 1 ] || fail "exit status $APP_STATUS, expected 1; $(app_output)"
[ -s "$WORK/stdout" ] && fail "standard output is not empty; $(app_output)"
if [ "$scenario" != stderr-closed ]; then
    problem=$(error_line_problem "$WORK/stderr")
    [ -z "$problem" ] || fail "standard error is not one \"Error: \" line: $problem; $(app_output)"
    pass "$(cat "$WORK/stderr")"
fi
pass "$scenario: status 1"
