# What every Linux end-to-end test shares, whatever the window system: the scratch folder, the
# program's process, its start and its clean-up, the checks with their tally, and the reading of
# screenshots. Sourced by each window system's lib.sh, which defines wait_for_window (true once
# the window is shown, within 20 s) and summary (screen.py's summary of the window's pixels); the
# program under test is $VELOMIRE (set by ctest). Beside it: frames.sh (frame timing),
# drop_lists.sh, a11y_check.py, atspi_events.py, screen.py and stand_in_portal.py.
set -u
: "${VELOMIRE:?VELOMIRE must name the program under test}"
e2e_linux=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$e2e_linux/../pacing.sh"
work=$(mktemp -d /tmp/velomire-e2e.XXXXXX)
app_pid=
app_env=()  # VAR=value settings for the program alone, not for the tools the tests run beside it
failures=0

cleanup_app() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    app_pid=
}
trap 'cleanup_app; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
check() {  # check "what" test-expression...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
# No OpenGL driver to be had, with Mesa 22 (Debian 12) and Mesa 25 (Debian 13) alike, on a machine
# without a GPU as the tests run: Mesa 22's loaders look for the driver (a DRI module) in
# LIBGL_DRIVERS_PATH; Mesa 25's driver is linked in and ignores that, but makes the software
# rasteriser that GALLIUM_DRIVER names, here none that exists. Settings for env.
no_gl_driver=(LIBGL_DRIVERS_PATH=/nonexistent GALLIUM_DRIVER=nonexistent)

# Whether $1 is within $3 of $2.
near() { /usr/bin/python3 -c "import sys; sys.exit(0 if abs($1 - $2) <= $3 else 1)"; }

# After a close request: the program ends (within 10 s) with status 0 and nothing on stderr.
expect_clean_exit() {
    local status=0
    if ! timeout 10 tail --pid="$app_pid" -f /dev/null; then
        # Still running: ended, so that the test reports it instead of waiting for ever.
        echo "the program still ran 10 s after the close; killed" >&2
        kill -KILL "$app_pid" 2>/dev/null
    fi
    wait "$app_pid" || status=$?
    app_pid=
    check "exit status 0 after closing (got $status)" [ "$status" -eq 0 ]
    check "standard error stays empty" [ ! -s "$work/stderr" ]
    [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&2
    return 0
}

# Starts the program with the given arguments and waits until its window shows (app_pid is set;
# wait_for_window sets what the window system knows it by).
start_app() {
    env "${app_env[@]}" "$VELOMIRE" "$@" 2>"$work/stderr" &
    app_pid=$!
    if ! wait_for_window; then
        echo "the window did not appear; stderr:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    # A few frames, so that what follows sees a steady window.
    sleep 0.3
}

# One field of a summary ("panel=R,G,B arc=R,G,B radius=F width=W height=H stray=N") from stdin.
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }

# expect_arc_scale PIXELS_PER_POINT "what" [OUTPUT_SCALE]: the arc's outer edge settles (bounded
# wait) at 49.5 points times PIXELS_PER_POINT from the centre, within a pixel, and nothing beyond
# it differs from the panel. OUTPUT_SCALE (Wayland's, default 1) is passed on to summary.
expect_arc_scale() {
    local want r s
    want=$(/usr/bin/python3 -c "print(49.5 * $1 + 0.5)")
    for _ in $(seq 30); do
        s=$(summary "${3:-1}")
        r=$(echo "$s" | field radius)
        near "$r" "$want" 1 && break
        sleep 0.1
    done
    check "$2 (arc reaches $r px, want about $want)" near "$r" "$want" 1
    # Only the spinner's square is redrawn in most frames: nothing of an earlier picture stays. At
    # output scale 2 the 800x600 window reaches past the headless output, so the screenshot holds
    # pixels that are not the window's.
    [ "${3:-1}" = 1 ] || return 0
    check "$2: every pixel beyond the arc is the panel's ($(echo "$s" | field stray) stray)" \
        [ "$(echo "$s" | field stray)" = 0 ]
}
