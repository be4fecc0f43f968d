#!/bin/bash
# Checks the test environment itself with the plain GL program: if this fails, the other
# end-to-end failures say nothing about Velomire.
#   harness_test.sh BASELINE_EXE
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 1 ] || fail "usage: $0 BASELINE_EXE"

start_app "$1"
W=$(wait_window "GL baseline") || exit 1
wait_first_frame "$W" 248
[ "$(window_size "$W")" = 800x600 ] || fail "client area is $(window_size "$W")"
others=$(window_pixels "$W" | grep -cv '^ *248 *248 *248$')
[ "$others" = 0 ] || fail "$others pixels differ from the clear colour (248,248,248)"
pass "OpenGL clear colour read back exactly from the screen"
close_with_alt_f4 "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS after Alt+F4; $(app_output)"
[ -s "$WORK/stderr" ] && fail "Wine wrote to standard error; $(app_output)"
pass "Alt+F4 closes with status 0 and silent stderr"
