#!/bin/bash
# measure.sh RUNS FRAMES PROGRAM...   (run inside tests/e2e/x11/session.sh)
# Starts each program RUNS times, taking turns so that a busy machine weighs on all alike. Each run
# is timed from exec to the first presented frame, then runs FRAMES frames flat out (Xvfb does not
# pace swaps) for their CPU time and the peak memory. Prints the median of each figure per program.
# PROBE names the probe library (libfirst_swap_probe.so).
set -u
runs=$1 frames=$2
shift 2
: "${PROBE:?PROBE must name libfirst_swap_probe.so}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
median() { sort -n | awk '{a[NR]=$1} END{print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
for _ in $(seq "$runs"); do
    i=0
    for program in "$@"; do
        i=$((i + 1))
        PROBE_T0=$EPOCHREALTIME PROBE_FRAMES=$frames LD_PRELOAD=$PROBE \
            timeout 60 $program 2>>"$dir/$i" >/dev/null
    done
done
i=0
for program in "$@"; do
    i=$((i + 1))
    figure() { grep -o "$1=[0-9.]*" "$dir/$i" | cut -d= -f2 | median; }
    printf '%-44s first frame %6.1f ms  cpu/frame %6.3f ms  peak RSS %6d KiB  (%d runs)\n' \
        "$program" "$(figure first_frame_ms)" "$(figure cpu_ms_per_frame)" \
        "$(figure peak_rss_kib)" "$(grep -c first_frame "$dir/$i")"
done
