#!/bin/bash
# The window as a screen reader meets it, from another process through UI Automation: the first
# query is answered at once with the window element, the spinner's progress bar is under it a
# moment later, and thousands of queries leave the program animating, its memory flat and its
# close clean.
#   uia_test.sh VELOMIRE_EXE UIA_CLIENT_EXE
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 2 ] || fail "usage: $0 VELOMIRE_EXE UIA_CLIENT_EXE"
exe=$1 client=$2

# rss_kib PID: the resident set of a process, in KiB.
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# client_line N: line N of the client's output so far, without the CR of the C runtime's text mode.
client_line() { sed -n "$1{s/\r\$//;p}" "$WORK/client.out"; }

client_output() {
    printf -- '--- client ---\n%s\n%s\n' "$(tr -d '\r' <"$WORK/client.out")" \
        "$(cat "$WORK/client.err")"
}

start_app "$exe"
W=$(wait_window Velomire) || exit 1
# start_app runs the program under `timeout`, whose one child is the program's own process.
pid=$(pgrep -P "$APP_PID" | head -1)
[ -n "$pid" ] && [ -r "/proc/$pid/status" ] || fail "cannot find the program's process"

# One client process for the whole session. It pauses after its warm-up queries (Wine grows its
# RPC machinery over the first thousand or so, once) until the memory has been sampled.
# Wine's own client library now and then never returns from a call after the first answer, on a
# loaded machine, while the program goes on turning and answering: a client that stops there is
# replaced once by a fresh one (the program stays the same), and the test says so.
go=$WORK/go
start_client() {
    timeout 100 wine "$client" session "$go" 400 500 >"$WORK/client.out" 2>"$WORK/client.err" &
    client_pid=$!
    _e2e_extra_pids+=("$client_pid")
    local deadline=$((SECONDS + 60))
    until grep -q '^waiting' "$WORK/client.out" 2>/dev/null; do
        kill -0 "$client_pid" 2>/dev/null || return 0
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
if ! start_client; then
    echo "note: the first client stopped answering after: $(tr -d '\r' <"$WORK/client.out" | head -3 | tr '\n' '|'); starting another"
    kill "$client_pid" 2>/dev/null
    wait "$client_pid" 2>/dev/null
    app_running || fail "the program ended; $(app_output)"
    start_client || fail "the client's first queries took over 60 s twice; $(client_output)"
fi

first=$(client_line 1)
case "$first" in
"window name=Velomire control_type=50032 "*) ;;
*) fail "first query answered \"$first\"; $(client_output); $(app_output)" ;;
esac
ms=${first##*ms=}
[ "$ms" -lt 5000 ] || fail "the first query took $ms ms"
pass "first query answered with the window element \"Velomire\" (50032) in $ms ms"

tree=$(client_line 2)
[ "$tree" = "child control_type=50012 name=[] children=0 next_sibling=0" ] ||
    fail "the window's child reads \"$tree\"; $(client_output); $(app_output)"
pass "its one child is a progress bar (50012) with an empty name and no children"

warm=$(client_line 3)
case "$warm" in
"hammer "*" failures=0 "*) ;;
*) fail "warm-up queries: \"$warm\"; $(client_output)" ;;
esac

before=$(rss_kib "$pid")
touch "$go"
# While the queries run, the spinner keeps turning: two shots a moment apart differ.
sleep 1
shot1=$(timeout 10 xwd -silent -id "$W" | md5sum)
sleep 0.5
shot2=$(timeout 10 xwd -silent -id "$W" | md5sum)
wait "$client_pid" || fail "queries failed; $(client_output)"
after=$(rss_kib "$pid")
[ "$shot1" != "$shot2" ] || fail "the window did not change during the queries"
app_running || fail "the program ended during the queries; $(app_output)"
# About 2000 queries. Wine's own pools still step up by 1-2 MiB once in some runs; memory kept
# per query (a provider with its marshalling stub, a few KiB each) would show well above this.
growth=$((after - before))
[ "$growth" -le 3072 ] || fail "resident memory grew by $growth KiB over the queries ($before -> $after)"
pass "$(client_line 5) while animating; memory $before -> $after KiB"

close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS after closing; $(app_output)"
[ -s "$WORK/stderr" ] && fail "standard error is not empty; $(app_output)"
pass "closed: status 0, nothing on standard error"
