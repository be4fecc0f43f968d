#!/bin/bash
# The window as a screen reader meets it, from another process through UI Automation: the first
# query is answered at once with the window element, the spinner's progress bar is under it a
# moment later, and thousands of queries leave the program animating, its memory flat and its
# close clean.
#   uia_test.sh VELOMIRE_EXE UIA_CLIENT_EXE
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 2 ] || fail "usage: $0 VELOMIRE_EXE UIA_CLIENT_EXE"
exe=$1 client=$2

# client ARGS...: one run of the test's UI Automation client, bounded like everything else. Its
# lines come through the C runtime's text mode, so they end in CR LF: the CRs go.
client() {
    local status out
    out=$(timeout 60 wine "$client" "$@" 2>>"$WORK/client.err")
    status=$?
    printf '%s\n' "${out//$'\r'/}"
    return $status
}

# rss_kib PID: the resident set of a process, in KiB.
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

start_app "$exe"
W=$(wait_window Velomire) || exit 1
# start_app runs the program under `timeout`, whose one child is the program's own process.
pid=$(pgrep -P "$APP_PID" | head -1)
[ -n "$pid" ] && [ -r "/proc/$pid/status" ] || fail "cannot find the program's process"

first=$(client first) || fail "first query failed: $first; $(cat "$WORK/client.err")"
case "$first" in
"window name=Velomire control_type=50032 "*) ;;
*) fail "first query answered \"$first\"" ;;
esac
ms=${first##*ms=}
[ "$ms" -lt 5000 ] || fail "the first query took $ms ms"
pass "first query answered with the window element \"Velomire\" (50032) in $ms ms"

tree=$(client tree 5) || fail "no child element: $tree; $(cat "$WORK/client.err")"
[ "$tree" = "child control_type=50012 name=[] children=0 next_sibling=0" ] ||
    fail "the window's child reads \"$tree\""
pass "its one child is a progress bar (50012) with an empty name and no children"

# Warm up first: Wine grows its RPC machinery over the first thousand or so queries, once.
warm=$(client hammer 400) || fail "queries failed while warming up: $warm"
before=$(rss_kib "$pid")
client hammer 500 >"$WORK/hammer.out" &
hammer_pid=$!
_e2e_extra_pids+=("$hammer_pid")
# While the queries run, the spinner keeps turning: two shots a moment apart differ.
sleep 1
shot1=$(timeout 10 xwd -silent -id "$W" | md5sum)
sleep 0.5
shot2=$(timeout 10 xwd -silent -id "$W" | md5sum)
wait "$hammer_pid" || fail "queries failed: $(cat "$WORK/hammer.out"); $(cat "$WORK/client.err")"
after=$(rss_kib "$pid")
[ "$shot1" != "$shot2" ] || fail "the window did not change during the queries"
app_running || fail "the program ended during the queries; $(app_output)"
# About 2000 queries; a provider or a string kept per query would show well above this.
growth=$((after - before))
[ "$growth" -le 1024 ] || fail "resident memory grew by $growth KiB over the queries ($before -> $after)"
pass "$(cat "$WORK/hammer.out") while animating; memory $before -> $after KiB"

close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS after closing; $(app_output)"
[ -s "$WORK/stderr" ] && fail "standard error is not empty; $(app_output)"
pass "closed: status 0, nothing on standard error"
