# Frame timing from outside, through the swap_log probe ($SWAP_LOG_LIB, set by ctest): sourced by
# the tests that check that the spinner keeps turning, after lib.sh.
: "${SWAP_LOG_LIB:?SWAP_LOG_LIB must name libswap_log.so}"
frames_log="$work/swaps"

# The probe stands in front of dlsym, whose RTLD_NEXT answers for its caller: the sanitizer
# runtimes that the program links (whose own look-ups go through RTLD_NEXT) are preloaded ahead of
# it, so that "next" means the same for them and for the probe.
swap_log_preload() {
    local runtimes
    runtimes=$(ldd "$VELOMIRE" | awk '/lib(asan|ubsan|tsan)\.so/ {printf "%s:", $3}')
    echo "$runtimes$SWAP_LOG_LIB"
}

# start_app with every presented frame logged to $frames_log (and the settings in app_env, which
# stay as they were).
start_app_logging_frames() {
    local kept=("${app_env[@]}")
    app_env+=(SWAP_LOG="$frames_log" LD_PRELOAD="$(swap_log_preload)")
    start_app "$@"
    app_env=("${kept[@]}")
}

# expect_paced_frames WHAT: starts the program with its frames logged and checks, over 2.5 s after
# the first 1.5, that it draws at most one frame per WHAT (a refresh, a frame callback; see
# ../pacing.sh) and keeps drawing: a busy machine delays frames, but a stalled spinner shows as
# seconds without one.
expect_paced_frames() {
    local g fps median longest
    start_app_logging_frames
    sleep 4
    g=$(gaps 1.5)
    echo "swaps: $g"
    fps=$(echo "$g" | json fps)
    median=$(echo "$g" | json median_gap_ms)
    longest=$(echo "$g" | json max_gap_ms)
    check "at most one frame per $1 ($fps a second; median gap $median ms)" \
        at_most_one_frame_per_refresh "$fps"
    check "frames keep coming ($fps a second, longest gap $longest ms)" \
        /usr/bin/python3 -c "import sys; sys.exit(0 if $fps >= 10 and $longest < 2000 else 1)"
}

# The frame gaps after the first $1 seconds, as JSON, and one field of it from stdin.
gaps() { "$e2e_linux/../../../tools/swap_log/frame_gaps.py" "$frames_log" --json --skip "$1"; }
json() { /usr/bin/python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"; }

frames_so_far() { wc -l <"$frames_log"; }

# How many frames were presented in the next $1 seconds.
frames_during() {
    local before
    before=$(frames_so_far)
    sleep "$1"
    echo $(($(frames_so_far) - before))
}

# The monotonic clock that the probe writes, in nanoseconds.
now_ns() { /usr/bin/python3 -c 'import time; print(time.monotonic_ns())'; }

# The longest time without a frame between $1 and $2 (now_ns values), in whole milliseconds: the
# window's edges count, so a program that presents nothing at all shows the whole window.
longest_gap_between() {
    "$e2e_linux/../../../tools/swap_log/frame_gaps.py" --json --start "$1" --end "$2" "$frames_log" |
        /usr/bin/python3 -c 'import json, sys; print(int(json.load(sys.stdin)["max_gap_ms"]))'
}

# Resident memory of the program, in MiB.
app_rss_mib() { awk '/^VmRSS:/{print int($2 / 1024)}' "/proc/$app_pid/status"; }
