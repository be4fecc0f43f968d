# What every Linux end-to-end test shares, whatever the window system: the scratch folder, the
# program's process and its clean-up, and the checks with their tally. Sourced by each window
# system's lib.sh; the program under test is $VELOMIRE (set by ctest).
set -u
: "${VELOMIRE:?VELOMIRE must name the program under test}"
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
# Whether $1 is within $3 of $2.
near() { /usr/bin/python3 -c "import sys; sys.exit(0 if abs($1 - $2) <= $3 else 1)"; }

# After a close request: the program ends (within 10 s) with status 0 and nothing on stderr.
expect_clean_exit() {
    local status=0
    timeout 10 tail --pid="$app_pid" -f /dev/null
    wait "$app_pid" || status=$?
    app_pid=
    check "exit status 0 after closing (got $status)" [ "$status" -eq 0 ]
    check "standard error stays empty" [ ! -s "$work/stderr" ]
    [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&2
    return 0
}
