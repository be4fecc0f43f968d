#!/bin/bash
# UI Automation clients that misbehave, from other processes: one killed in the middle of its
# queries, a hundred at once, one that asks two hundred times and never reads an answer. Each may
# cost answers (the program refuses what it cannot answer in time, and what would pile up), never
# the frames: the spinner turns through each, later clients are answered again, and the program's
# handles and memory stay where they were.
#   uia_bad_clients_test.sh VELOMIRE_EXE UIA_CLIENT_EXE
export E2E_APP_TIMEOUT=${E2E_APP_TIMEOUT_UIA:-300}
. "$(dirname "$0")/lib.sh" "$@"
[ $# -eq 2 ] || fail "usage: $0 VELOMIRE_EXE UIA_CLIENT_EXE"
exe=$1 client=$2

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
# client ARGS...: one client process, bounded; its findings without the C runtime's CR.
client() { timeout 60 wine "$client" "$@" 2>/dev/null | tr -d '\r'; }
# Workaround(Wine): Wine 8's server crashes when one process lists the handle table while another
# Wine process ends, so the handles are counted only while no other client runs.
handles() { client handles | sed -n 's/^handles=//p'; }
# turning_during CMD...: runs CMD in the background and echoes "turning" when the window changes
# between shots taken while it runs: a stall of the program lasts seconds, so one pause of a few
# hundred milliseconds on a machine busy with the clients themselves does not count, two do.
turning_during() {
    "$@" >"$WORK/during.out" &
    local pid=$! shots=() i
    sleep 0.5
    for i in 0 1 2; do
        [ "$i" = 0 ] || sleep 0.3
        shots+=("$(timeout 10 xwd -silent -id "$W" | md5sum)")
    done
    wait "$pid"
    [ "${shots[0]}" != "${shots[1]}" ] || [ "${shots[1]}" != "${shots[2]}" ] && echo turning ||
        echo still
}
# A hundred clients at once, from four processes.
# Workaround(Wine): its client side now and then fails an assertion in its thread pool with so
# many threads of one process in UI Automation at once, and the process ends; the others still
# count.
crowd() {
    local pids=() _
    for _ in 1 2 3 4; do
        client crowd 25 &
        pids+=($!)
    done
    wait "${pids[@]}"
}
tree_read() { [ "$(client tree 5)" = "child control_type=50012 name=[] children=0 next_sibling=0" ]; }
# Answers handed out and never read go back after 10 s; a little more for the thread to wake.
unread_life=12

start_app "$exe"
W=$(wait_window Velomire) || exit 1
pid=$(pgrep -P "$APP_PID" | head -1)
[ -n "$pid" ] && [ -r "/proc/$pid/status" ] || fail "cannot find the program's process"

# Warm-up: Wine grows its RPC machinery once, for the first crowd of connections.
tree_read || fail "the first client read no tree"
crowd >/dev/null
sleep "$unread_life"
handles0=$(handles) rss0=$(rss_kib "$pid")
[ -n "$handles0" ] || fail "no handle count"

# A client killed in the middle of its queries: the next one is answered.
timeout 60 wine "$client" hammer 100000 >/dev/null 2>&1 &
hammer=$!
_e2e_extra_pids+=("$hammer")
sleep 3
kill -KILL "$(pgrep -P "$hammer" | head -1)" 2>/dev/null
wait "$hammer" 2>/dev/null
tree_read || fail "no tree read after a client was killed mid-call"
pass "a client killed in the middle of its queries; the next one reads the tree"

# Some may be refused, the frames go on. A crowd none of whose four processes lived to report
# (Wine's client-side assertion above) says nothing of the program: it comes again, once.
spinner=$(turning_during crowd)
grep -q '^crowd answered=' "$WORK/during.out" || spinner=$(turning_during crowd)
answered=$(sed -n 's/^crowd answered=\([0-9]*\).*/\1/p' "$WORK/during.out" | awk '{n += $1} END {print n + 0}')
[ "$answered" -gt 0 ] || fail "none of a hundred clients at once was answered: $(cat "$WORK/during.out")"
[ "$spinner" = turning ] || fail "the spinner stood still while a hundred clients asked at once"
pass "a hundred clients at once: $answered answered, the spinner turning"

# Two hundred requests never read: no more than 64 answers are left waiting for it, and 10 s
# later they are taken back and clients are answered again.
spinner=$(turning_during client ask 200)
asked=$(cat "$WORK/during.out")
refused=$(echo "$asked" | sed -n 's/.*refused=\([0-9]*\).*/\1/p')
[ -n "$refused" ] && [ "$refused" -ge 136 ] || fail "two hundred requests never read: \"$asked\""
[ "$spinner" = turning ] || fail "the spinner stood still while a client asked and never read"
sleep "$unread_life"
tree_read || fail "no tree read $unread_life s after a client that never read its answers"
pass "two hundred requests never read: $asked; answered again $unread_life s later"

app_running || fail "the program ended; $(app_output)"
sleep "$unread_life"
handles1=$(handles) rss1=$(rss_kib "$pid")
# A few handles come and go with Wine's own threads; a handle kept per answer or client would
# show as hundreds. Memory: a few stubs of the killed client stay, as Wine never learns it went.
[ "$handles1" -le $((handles0 + 8)) ] || fail "handles grew from $handles0 to $handles1"
[ "$rss1" -le $((rss0 + 3072)) ] || fail "resident memory grew from $rss0 to $rss1 KiB"
pass "handles $handles0 -> $handles1, resident memory $rss0 -> $rss1 KiB"

close_with_wm_request "$W"
wait_app_exit "$E2E_EXIT_WAIT"
[ "$APP_STATUS" = 0 ] || fail "exit status $APP_STATUS after closing; $(app_output)"
[ -s "$WORK/stderr" ] && fail "standard error is not empty; $(app_output)"
pass "closed: status 0, nothing on standard error"
