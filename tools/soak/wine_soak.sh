#!/bin/bash
# The Wine soak, inside tests/e2e/win32/with-wine.sh (see scripts/soak).
. "$(dirname "$0")/common.sh"
build=$ROOT/build/mingw-minsizerel
exe=${SOAK_EXE:-$build/src/velomire.exe}
client=$build/tests/e2e/win32/uia_client/uia_client.exe
broadcast=$build/tests/e2e/win32/uxtheme_standin/broadcast_theme_change.exe
probe=$ROOT/build/linux-release/tools/swap_log/libswap_log.so
clients=${SOAK_CLIENTS:-3}

# The probe sits in the Wine process, where Wine's own calls to glXSwapBuffers may or may not
# reach it.
if [ -f "$probe" ]; then
    SWAP_LOG=$SOAK_OUT/swaps LD_PRELOAD=$probe wine "$exe" 2>"$SOAK_OUT/stderr" &
else
    wine "$exe" 2>"$SOAK_OUT/stderr" &
fi
soak_pid=$!  # `wine prog.exe &` gives the program's own process
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velomire$' 2>/dev/null | head -1)
[ -n "$wid" ] || { echo "soak: the window did not appear" >&2; exit 1; }

close_window() { timeout 10 wmctrl -c Velomire; }

# Wine's server for this prefix: when it ends, every Wine process loses it, the program too, which
# then ends or freezes for reasons of its own making; a step that finds it gone says so, once.
server_pid=
for pid in $(pgrep wineserver); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
        server_pid=$pid && break
done
check_server() {
    [ -n "$server_pid" ] && [ ! -f "$SOAK_OUT/server-ended.txt" ] || return 0
    kill -0 "$server_pid" 2>/dev/null && return 0
    echo "Wine's server (pid $server_pid) had ended by $(date -u '+%H:%M:%S UTC'):" \
        "every Wine process lost it, the program too" >"$SOAK_OUT/server-ended.txt"
    echo "soak: $(cat "$SOAK_OUT/server-ended.txt")" >&2
}

# Workaround(Wine): Wine 8's server crashes (SIGSEGV, then it exits) when one process lists the
# system's handle table while another Wine process is ending; every Wine process loses it then, the
# program too, whose main thread ends without a word or waits for ever. So the handles are counted
# only while no background session runs: a session holds clients/lock shared, the count holds it
# alone, and no session starts while clients/pause exists.
mkdir -p "$SOAK_OUT/clients"
client_lock=$SOAK_OUT/clients/lock
client_pause=$SOAK_OUT/clients/pause
count_handles() {
    touch "$client_pause"
    # Sessions that began before the pause end within their own 30 s limit.
    flock -x -w 40 "$client_lock" timeout 20 wine "$client" handles 2>/dev/null | tr -d '\r' |
        sed -n 's/^handles=//p'
    rm -f "$client_pause"
}

# One client session (`client_session hammer ROUNDS` or `client_session tree 5`): a fresh client
# process connects, runs ROUNDS rounds of queries (or reads the tree once) and goes away (Wine's
# client side hangs when one process asks for the window again and again). Prints "ok", "failed"
# or "timeout"; a session that does not end within 30 s has a query that never answered.
# The client's own lines of a session that did not end well go to clients/sessions.log.
client_session() {
    local out status
    out=$(flock -s "$client_lock" timeout 30 wine "$client" "$@" 2>&1)
    status=$?
    [ $status = 0 ] || printf '%s %s (status %s):\n%s\n' "$(date +%s)" "$*" "$status" \
        "$(printf '%s\n' "$out" | tr -d '\r' | head -20)" >>"$SOAK_OUT/clients/sessions.log"
    case $status in
        0) echo ok ;;
        124 | 137) echo timeout ;;
        *) echo failed ;;
    esac
}

# Background clients: each connects, queries for a random number of rounds, disconnects and
# pauses a random moment, again and again, so that sessions overlap and the program also meets
# moments with no client at all. One line per session in clients/N: "EPOCH RESULT".
client_pids=()
for n in $(seq "$clients"); do
    (
        while [ ! -f "$SOAK_OUT/clients/stop" ]; do
            if [ -f "$client_pause" ]; then  # the handles are being counted
                sleep 0.2
                continue
            fi
            if [ "${SOAK_CLIENT_MODE:-hammer}" = tree ]; then
                result=$(client_session tree 5)
            else
                result=$(client_session hammer $((5 + RANDOM % 30)))
            fi
            echo "$(date +%s) $result" >>"$SOAK_OUT/clients/$n"  # when it ended
            sleep "$((RANDOM % 3)).$((RANDOM % 10))"
        done
    ) &
    client_pids+=($!)
done
# Interrupted, the loops must not go on starting Wine processes.
trap 'touch "$SOAK_OUT/clients/stop"; kill "${client_pids[@]}" 2>/dev/null' EXIT
stop_clients() {
    local pid
    touch "$SOAK_OUT/clients/stop"
    # Each session ends within its own 30 s limit.
    for pid in "${client_pids[@]}"; do wait "$pid" 2>/dev/null; done
}

# One step: a theme broadcast, the zoom steps, ten rounds of queries from a client of its own, the
# background clients' sessions that timed out since the last step, the program's handles as the
# system's handle table lists them, and whether the spinner turns (the swap probe sees no frames
# under Wine: its OpenGL calls the host's through its own handle).
# The step runs in a subshell (its output is the sample's columns): where the last one stopped
# counting lives in a file.
date +%s >"$SOAK_OUT/clients/since"
step() {
    timeout 20 wine "$broadcast" >/dev/null 2>&1
    timeout 10 xdotool key --window "$wid" "ctrl+$(zoom_key "$1")" 2>/dev/null
    local uia handles sessions since now
    uia=$(timeout 30 wine "$client" hammer 10 2>/dev/null | tr -d '\r' |
        sed -n 's/^hammer queries=\([0-9]*\) failures=\([0-9]*\).*/q\1_f\2/p')
    case "$uia" in "" | *_f0) ;; *) uia=failed_$uia ;; esac  # refused queries
    handles=$(count_handles)
    now=$(date +%s)
    # The background sessions since the last step that did not end well: "ok", "timeoutN",
    # "failedN" or "timeoutN_failedM".
    since=$(cat "$SOAK_OUT/clients/since")
    # Each session counts once: the seconds from since up to, not including, now.
    sessions=$(cat "$SOAK_OUT"/clients/[0-9]* 2>/dev/null | awk -v since="$since" -v now="$now" '
        $1 >= since && $1 < now { n[$2]++ }
        END {
            s = ""
            if (n["timeout"]) s = "timeout" n["timeout"]
            if (n["failed"]) s = s (s == "" ? "" : "_") "failed" n["failed"]
            print s == "" ? "ok" : s
        }')
    echo "$now" >"$SOAK_OUT/clients/since"
    check_server
    echo "${handles:-?} ${uia:-timeout} $sessions $(turning xwd -silent -id "$wid")"
}

# A program that froze or ended: the backtraces of every thread it has left, as winedbg sees them,
# in backtrace.txt.
before_close() {
    local name wpid
    # winedbg stops every thread of the program while it reads them: the frame gaps reported are
    # those until then.
    [ -f "$SOAK_OUT/swaps" ] && cp "$SOAK_OUT/swaps" "$SOAK_OUT/swaps.sampled"
    name=$(basename "$exe")
    wpid=$(timeout 60 winedbg --command "info process" 2>/dev/null | tr -d '\r' |
        awk -v n="'$name'" '$NF == n {print $1}' | head -1)
    [ -n "$wpid" ] &&
        timeout 120 winedbg --command "bt all" "0x$wpid" 2>&1 | tr -d '\r' |
        awk -v p="in process $(printf '%04x' "0x$wpid") " '/^Backtracing for thread/ {keep = index($0, p) > 0} keep' \
            >"$SOAK_OUT/backtrace.txt"
    [ -f "$SOAK_OUT/swaps.sampled" ] && mv "$SOAK_OUT/swaps.sampled" "$SOAK_OUT/swaps"
    return 0
}

report_extra() {
    [ -f "$SOAK_OUT/server-ended.txt" ] && cat "$SOAK_OUT/server-ended.txt"
    [ -s "$SOAK_OUT/backtrace.txt" ] &&
        echo "the program's threads when it was closed: $SOAK_OUT/backtrace.txt"
    [ -s "$SOAK_OUT/clients/sessions.log" ] &&
        echo "what the clients said in the sessions that failed: $SOAK_OUT/clients/sessions.log"
    cat "$SOAK_OUT"/clients/[0-9]* 2>/dev/null | awk -v clients="$clients" '
        { n++; seen[$2]++ }
        END { printf "client sessions (%d clients at once): %d, ok %d, failed %d, timed out %d\n",
                     clients, n, seen["ok"], seen["failed"], seen["timeout"] }'
}

printf 't\trss_kib\tfds\tthreads\thandles\tuia\tclients\tspinner\n' >"$SOAK_OUT/samples.tsv"
soak_loop step
stop_clients
close_and_report Wine
