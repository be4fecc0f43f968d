# What a process costs while its window is hidden, read from outside in /proc: the CPU time of
# all its threads (schedstat, nanoseconds: clock ticks are 10 ms, too coarse for 0.1 % over a few
# seconds) and its wake-ups (voluntary context switches: each is a sleep that ended). Sourced by
# scripts/measure, scripts/lib/measure_hidden.sh and the end-to-end tests of a minimised window.

# Sums over the threads alive now; a thread that ended meanwhile takes its share with it.
process_cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
process_wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^voluntary_ctxt_switches/ {s += $2} END {printf "%.0f\n", s}'
}

# cost_over SECONDS PID...: one line "cpu% wakeups/s" per PID (100 % is one core), over the same
# SECONDS for all.
cost_over() {
    local seconds=$1 pid t0 t1
    shift
    local -a c0=() w0=()
    t0=$EPOCHREALTIME
    for pid in "$@"; do
        c0+=("$(process_cpu_ns "$pid")") w0+=("$(process_wakeups "$pid")")
    done
    sleep "$seconds"
    t1=$EPOCHREALTIME
    local i=0
    for pid in "$@"; do
        awk -v c="$(($(process_cpu_ns "$pid") - c0[i]))" -v w="$(($(process_wakeups "$pid") - w0[i]))" \
            -v t0="$t0" -v t1="$t1" \
            'BEGIN {s = t1 - t0; printf "%.3f %.1f\n", 100 * c / 1e9 / s, w / s}'
        i=$((i + 1))
    done
}

# The median of numbers, one a line.
hidden_median() { sort -n | awk '{v[NR] = $1} END {printf "%g\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
