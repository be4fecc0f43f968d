#!/bin/bash
# measure.sh RUNS SECONDS PROGRAM...   (run inside tests/e2e/x11/session.sh or
#                                        tests/e2e/wayland/session.sh)
# Starts each program RUNS times for each figure, taking turns so that a busy machine weighs on all
# alike, and prints the median of each figure per program and the first program's ratio to each
# of the others (a PROGRAM may carry arguments: "path --option"):
#   - start-up: exec to the first presented frame, and the peak RSS once 120 frames are presented
#     (first_swap_probe, named by PROBE, ends the process there);
#   - spinning: over SECONDS after one second of running, frames presented per second (counted at
#     each swap by swap_log, named by SWAP_LOG_LIB), CPU time per second of the program with
#     all its threads and of the display server (the X server, $VELOMIRE_XVFB_PID, or the Wayland
#     compositor, $VELOMIRE_SWAY_PID), from /proc (100 % is one core), and the bytes the program
#     writes per frame (/proc/PID/io wchar: the display connection's requests, or the pixels in
#     them).
# A PROGRAM may start with VAR=value settings for it alone ("LIBGL_ALWAYS_INDIRECT=1 path").
set -u
runs=$1 seconds=$2
shift 2
: "${PROBE:?PROBE must name libfirst_swap_probe.so}"
: "${SWAP_LOG_LIB:?SWAP_LOG_LIB must name libswap_log.so}"
server_pid=${VELOMIRE_SWAY_PID:-${VELOMIRE_XVFB_PID:-}}
: "${server_pid:?run inside tests/e2e/x11/session.sh or tests/e2e/wayland/session.sh}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
median() { sort -n | awk '{a[NR]=$1} END{print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

wchar() { awk '/^wchar:/{print $2}' "/proc/$1/io"; }

# spin I PROGRAM: one run of SECONDS; appends "frames_per_s program_% server_% bytes_per_frame"
# to $dir/I.spin.
spin() {
    local log="$dir/swaps" pid c0 c1 x0 x1 n0 n1 w0 w1 t0 t1
    : >"$log"
    env SWAP_LOG="$log" LD_PRELOAD="$SWAP_LOG_LIB" $2 >/dev/null 2>&1 &
    pid=$!
    sleep 1
    t0=$EPOCHREALTIME c0=$(ticks $pid) x0=$(ticks "$server_pid") n0=$(wc -l <"$log")
    w0=$(wchar $pid)
    sleep "$seconds"
    t1=$EPOCHREALTIME c1=$(ticks $pid) x1=$(ticks "$server_pid") n1=$(wc -l <"$log")
    w1=$(wchar $pid)
    kill $pid
    wait $pid 2>/dev/null
    awk -v n=$((n1 - n0)) -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v t0="$t0" \
        -v t1="$t1" -v hz="$hz" 'BEGIN {s = t1 - t0; printf "%.2f %.2f %.2f %d\n", n / s,
            100 * c / hz / s, 100 * x / hz / s, (n > 0 ? w / n : 0)}' >>"$dir/$1.spin"
}

for _ in $(seq "$runs"); do
    i=0
    for program in "$@"; do
        i=$((i + 1))
        timeout 60 env PROBE_T0="$EPOCHREALTIME" PROBE_FRAMES=120 LD_PRELOAD="$PROBE" \
            $program 2>>"$dir/$i.start" >/dev/null
    done
    i=0
    for program in "$@"; do
        i=$((i + 1))
        spin $i "$program"
    done
done

i=0
for program in "$@"; do
    i=$((i + 1))
    start() { grep -o "$1=[0-9.]*" "$dir/$i.start" | cut -d= -f2 | median; }
    col() { awk -v c="$1" '{print $c}' "$dir/$i.spin" | median; }
    first=$(start first_frame_ms) rss=$(start peak_rss_kib)
    fps=$(col 1) cpu=$(col 2) server=$(col 3) bytes=$(col 4)
    # The program's file name, with its settings before it and its options after it.
    name=
    for word in $program; do
        case "$word" in
        *=* | -*) name="$name $word" ;;
        *) name="$name $(basename "$word")" ;;
        esac
    done
    name=${name# }
    awk -v p="$name" -v f="$first" -v r="$rss" -v fps="$fps" -v c="$cpu" \
        -v x="$server" -v b="$bytes" 'BEGIN {
            printf "| %s | %.1f ms | %d KiB | %.1f | %.1f %% | %.1f %% | %.1f %% | %.3f ms | %d |\n",
                p, f, r, fps, c, x, c + x, (fps > 0) ? 10 * (c + x) / fps : 0, b }' >>"$dir/table"
    echo "$first $rss $fps $cpu $server $bytes" >>"$dir/values"
done
echo "medians of $runs runs; spinning over $seconds s; 100 % = one core"
echo "| program | first frame | peak RSS | frames/s | program CPU | display server CPU | both | CPU per frame, both | bytes written a frame |"
echo "|---|---|---|---|---|---|---|---|---|"
cat "$dir/table"
# The first program against each of the others.
awk '{v[NR] = $0} END {
        split(v[1], a, " ");
        for (k = 2; k <= NR; ++k) {
            split(v[k], b, " ");
            printf "ratio of program 1 to program %d: first frame %.2fx, peak RSS %+d KiB, CPU per second %.3fx, CPU per frame %.3fx, bytes a frame %.3gx\n",
                k, a[1] / b[1], a[2] - b[2], (a[4] + a[5]) / (b[4] + b[5]),
                ((a[3] > 0 && b[3] > 0) ? ((a[4] + a[5]) / a[3]) / ((b[4] + b[5]) / b[3]) : 0),
                (b[6] > 0 ? a[6] / b[6] : 0);
        }
    }' "$dir/values"
