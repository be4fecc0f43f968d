#!/bin/bash
# The window as a screen reader meets it, from another process through UI Automation: the first
# query is answered at once with the window element, the spinner's progress bar is under it a
# moment later, and thousands of queries leave the program animating, its memory flat and its
# close clean.
#   uia_test.sh VELOMIRE_EXE UIA_CLIENT_EXE
# A query costs 15-80 ms of Wine's cross-process machinery, depending on the machine's load, so
# no wait here is a fixed span for the whole work: each waits while the client reports progress
# and fails only when it stops reporting for longer than the work measured so far explains.
# The program's own limit (E2E_APP_TIMEOUT) is then only a backstop, above anything that
# progresses.
export E2E_APP_TIMEOUT=${E2E_APP_TIMEOUT_UIA:-900}
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 2 ] || fail "usage: $0 VELOMIRE_EXE UIA_CLIENT_EXE"
exe=$1 client=$2

# rss_kib PID: the resident set of a process, in KiB.
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
# cpu_ticks PID: user + system CPU time of a process so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
tick_hz=$(getconf CLK_TCK)

# client_line N: line N of the client's findings so far (progress lines left out), without the CR
# of the C runtime's text mode.
client_line() { tr -d '\r' <"$WORK/client.out" | grep -v '^progress' | sed -n "$1p"; }

client_output() {
    printf -- '--- client ---\n%s\n%s\n' "$(tr -d '\r' <"$WORK/client.out")" \
        "$(cat "$WORK/client.err")"
}

# follow_client PATTERN STALL: waits until the client prints a line matching PATTERN (or, with
# an empty PATTERN, until it ends) and returns 0; returns 1 once its output has not grown for
# STALL seconds while it runs. A client that ends without PATTERN returns 0: its output says why.
follow_client() {
    local pattern=$1 stall=$2 size=-1 now last=$SECONDS
    while :; do
        [ -n "$pattern" ] && grep -q "$pattern" "$WORK/client.out" 2>/dev/null && return 0
        kill -0 "$client_pid" 2>/dev/null || return 0
        now=$(stat -c %s "$WORK/client.out" 2>/dev/null || echo 0)
        if [ "$now" != "$size" ]; then
            size=$now
            last=$SECONDS
        fi
        [ $((SECONDS - last)) -lt "$stall" ] || return 1
        sleep 0.1
    done
}

start_app "$exe"
W=$(wait_window Velomire) || exit 1
# start_app runs the program under `timeout`, whose one child is the program's own process.
pid=$(pgrep -P "$APP_PID" | head -1)
[ -n "$pid" ] && [ -r "/proc/$pid/status" ] || fail "cannot find the program's process"

# One client process for the whole session. It pauses after its warm-up queries (Wine grows its
# RPC machinery over the first thousand or so, once) until the memory has been sampled.
# Workaround(Wine): its own client library now and then never returns from a call after the first
# answer, on a loaded machine, while the program goes on turning and answering: a client that
# stops there is replaced once by a fresh one (the program stays the same), and the test says so.
# Until the warm-up has measured the pace, silence for first_stall seconds counts as stopped: the
# first query and the tree take a few seconds at most, a progress line comes every 100 queries.
first_stall=60
go=$WORK/go
start_client() {
    timeout "$E2E_APP_TIMEOUT" wine "$client" session "$go" 400 500 \
        >"$WORK/client.out" 2>"$WORK/client.err" &
    client_pid=$!
    _e2e_extra_pids+=("$client_pid")
    follow_client '^waiting' "$first_stall"
}
if ! start_client; then
    echo "note: the first client stopped answering after: $(tr -d '\r' <"$WORK/client.out" | head -3 | tr '\n' '|'); starting another"
    kill "$client_pid" 2>/dev/null
    wait "$client_pid" 2>/dev/null
    app_running || fail "the program ended; $(app_output)"
    start_client || fail "the client's queries stopped for $first_stall s twice; $(client_output)"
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
# The pace the warm-up measured sets how long the measured queries may go without progress: five
# progress steps at that pace, and never under 30 s.
warm_queries=$(echo "$warm" | sed -n 's/.*queries=\([0-9]*\).*/\1/p')
warm_ms=${warm##*ms=}
step_s=$((warm_ms * 100 / (warm_queries > 0 ? warm_queries : 1) / 1000 + 1))
stall=$((5 * step_s > 30 ? 5 * step_s : 30))

before=$(rss_kib "$pid")
# The program's own CPU while it only animates, then while it also answers: the difference is
# its share of the queries' work; the rest of a query's time is the client's side, Wine's server
# and the wait for a processor.
idle0=$(cpu_ticks "$pid") idle_t0=$(date +%s%N)
sleep 2
idle1=$(cpu_ticks "$pid") idle_t1=$(date +%s%N)
busy0=$(cpu_ticks "$pid") busy_t0=$(date +%s%N)
touch "$go"
# While the queries run, the spinner keeps turning: two shots a moment apart differ.
sleep 1
shot1=$(timeout 10 xwd -silent -id "$W" | md5sum)
sleep 0.5
shot2=$(timeout 10 xwd -silent -id "$W" | md5sum)
follow_client '' "$stall" || fail "the queries made no progress for $stall s; $(client_output)"
busy1=$(cpu_ticks "$pid") busy_t1=$(date +%s%N)
wait "$client_pid" || fail "queries failed; $(client_output)"
after=$(rss_kib "$pid")
[ "$shot1" != "$shot2" ] || fail "the window did not change during the queries"
app_running || fail "the program ended during the queries; $(app_output)"
# About 2000 queries. Memory kept per query (a provider with its marshalling stub, a few KiB each)
# would show well above the bound.
# Workaround(Wine): its own pools still step up by 1-2 MiB once in some runs, so some growth passes.
growth=$((after - before))
[ "$growth" -le 3072 ] || fail "resident memory grew by $growth KiB over the queries ($before -> $after)"
result=$(client_line 5)
pass "$result while animating; memory $before -> $after KiB"

queries=$(echo "$result" | sed -n 's/.*queries=\([0-9]*\).*/\1/p')
query_ms=${result##*ms=}
awk -v q="$queries" -v ms="$query_ms" -v hz="$tick_hz" -v i0="$idle0" -v i1="$idle1" \
    -v it0="$idle_t0" -v it1="$idle_t1" -v b0="$busy0" -v b1="$busy1" -v bt0="$busy_t0" \
    -v bt1="$busy_t1" 'BEGIN {
        if (q <= 0) exit
        idle_rate = (i1 - i0) / hz / ((it1 - it0) / 1e9)
        busy_s = (bt1 - bt0) / 1e9
        busy_rate = (b1 - b0) / hz / busy_s
        printf "note: %.1f ms per query; the program used %.0f%% of a processor while only animating, %.0f%% while also answering (%+.2f ms per query)\n",
               ms / q, idle_rate * 100, busy_rate * 100, (busy_rate - idle_rate) * busy_s * 1000 / q
    }'

close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS after closing; $(app_output)"
[ -s "$WORK/stderr" ] && fail "standard error is not empty; $(app_output)"
pass "closed: status 0, nothing on standard error"
