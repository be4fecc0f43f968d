# What the soak drivers share: sampling a process, the verdict on each sample, a bounded close and
# the closing report.
# Expects SOAK_SECONDS, SOAK_PERIOD, SOAK_OUT, ROOT; the driver sets soak_pid to the program's
# process and defines close_window (how its layer asks the window to close, each command under
# `timeout`).
set -u

# When the run started, for the failures' times of day.
soak_epoch=$(date +%s)
# Samples in a row with the spinner still after which the run stops early: the program is frozen
# and nothing more will be learnt by watching it.
soak_give_up=${SOAK_GIVE_UP:-6}

# utc T: the time of day, in UTC, T seconds into the run.
utc() { date -u -d "@$((soak_epoch + $1))" '+%Y-%m-%d %H:%M:%S UTC'; }

# sample T EXTRA...: one line of samples.tsv for the program's process at T seconds.
sample() {
    local t=$1
    shift
    local rss fds threads
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$soak_pid/status" 2>/dev/null)
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$soak_pid/status" 2>/dev/null)
    fds=$(ls "/proc/$soak_pid/fd" 2>/dev/null | wc -l)
    printf '%s\t%s\t%s\t%s' "$t" "${rss:-?}" "$fds" "${threads:-?}" >>"$SOAK_OUT/samples.tsv"
    [ $# -gt 0 ] && printf '\t%s' "$@" >>"$SOAK_OUT/samples.tsv"
    printf '\n' >>"$SOAK_OUT/samples.tsv"
}

# sample_failed EXTRA...: true when the sample shows a fault: the spinner still ("still"), an
# assistive query that did not answer in time ("timeout", or "timeoutN" for N clients) or that
# was refused ("failed...").
sample_failed() {
    local word
    for word in "$@"; do
        case "$word" in still | timeout* | failed*) return 0 ;; esac
    done
    return 1
}

# soak_loop STEP: until SOAK_SECONDS have passed or the program has ended, every SOAK_PERIOD
# seconds runs `STEP I` (the I-th step), which does its actions and prints the sample's extra
# columns, then samples. Every failing sample is announced at once and kept in failures.txt; a
# program frozen for soak_give_up samples in a row ends the run early.
soak_loop() {
    local start=$SECONDS i=0 extra named t frozen=0
    : >"$SOAK_OUT/failures.txt"
    while [ $((SECONDS - start)) -lt "$SOAK_SECONDS" ] && running; do
        extra=$("$1" "$i")
        t=$((SECONDS - start))
        # shellcheck disable=SC2086  # the columns are words
        sample "$t" $extra
        # shellcheck disable=SC2086
        if sample_failed $extra; then
            # The columns by name: "spinner=still uia=timeout ...".
            # shellcheck disable=SC2086
            named=$(paste -d= <(head -1 "$SOAK_OUT/samples.tsv" | cut -f5- | tr '\t' '\n') \
                <(printf '%s\n' $extra) | tr '\n' ' ')
            printf '%s\t%s\t%s\n' "$t" "$(utc "$t")" "$named" >>"$SOAK_OUT/failures.txt"
            echo "soak: FAILING SAMPLE at t=$t s ($(utc "$t")): $named" >&2
        fi
        case " $extra " in *" still "*) frozen=$((frozen + 1)) ;; *) frozen=0 ;; esac
        if [ "$frozen" -ge "$soak_give_up" ]; then
            echo "stopped early at t=$t s: the spinner was still in $frozen samples in a row" \
                >"$SOAK_OUT/stopped.txt"
            echo "soak: $(cat "$SOAK_OUT/stopped.txt")" >&2
            break
        fi
        i=$((i + 1))
        sleep "$SOAK_PERIOD"
    done
    running || echo "the program ended on its own by t=$((SECONDS - start)) s" >"$SOAK_OUT/ended.txt"
}

# turning SHOT: "turning" when two shots a moment apart (SHOT prints one to stdout) differ, else
# "still".
turning() {
    local a b
    a=$(timeout 10 "$@" | md5sum)
    sleep 0.2
    b=$(timeout 10 "$@" | md5sum)
    [ "$a" != "$b" ] && echo turning || echo still
}

# zoom_key I: "equal" twice, "minus" twice, and so on (with Ctrl: zoom in, zoom out).
zoom_key() { [ $(($1 % 4)) -lt 2 ] && echo equal || echo minus; }

# running: true while the program's main thread lives. A process whose main thread has ended is a
# zombie to the system even while other threads of it go on.
running() {
    local state
    state=$(awk '/^State:/ {print $2}' "/proc/$soak_pid/status" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

# threads_left: how many threads of the program are still there (0 once it is gone or a plain
# zombie).
threads_left() {
    local n
    n=$(awk '/^Threads:/ {print $2}' "/proc/$soak_pid/status" 2>/dev/null)
    if running; then echo "${n:-0}"; else echo $((${n:-1} - 1)); fi
}

# ended_within SECONDS: true once the program's process has ended with every thread of it, false
# after SECONDS.
ended_within() {
    local until=$((SECONDS + $1))
    while :; do
        [ "$(threads_left)" -le 0 ] && ! running && return 0
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.2
    done
}

# finish_program: reaps the program, which has ended or is made to end: threads left behind by a
# main thread that ended get SIGKILL; never waits longer than 5 s. Prints how it went.
finish_program() {
    local left
    left=$(threads_left)
    if ! running && [ "$left" -gt 0 ]; then
        kill -KILL "$soak_pid" 2>/dev/null
        if ended_within 5; then
            wait "$soak_pid"
            echo "its main thread ended but $left threads stayed; killed (status $?)"
        else
            echo "its main thread ended but $left threads stayed, even after SIGKILL"
        fi
        return
    fi
    wait "$soak_pid"
    echo "status $?"
}

# close_and_report LABEL: asks the window to close (close_window), waits up to 15 s for the
# program, then ends it (TERM, then KILL, 5 s each) and says so; never waits longer. Then the
# report.
close_and_report() {
    local closing status
    # The driver's look at a program that failed, while it is still there (before_close, if
    # defined).
    if [ -s "$SOAK_OUT/failures.txt" ] || [ -f "$SOAK_OUT/ended.txt" ]; then
        declare -F before_close >/dev/null && before_close
    fi
    if [ -f "$SOAK_OUT/ended.txt" ]; then
        closing="$(cat "$SOAK_OUT/ended.txt"): $(finish_program)"
    else
        close_window
        if ended_within 15; then
            wait "$soak_pid"
            status=$?
            closing="exit status after the close: $status"
            [ "$status" = 0 ] || echo "closing: status $status" >>"$SOAK_OUT/close-failed.txt"
        elif ! running; then
            closing="the close ended the main thread within 15 s: $(finish_program)"
            echo "closing: $closing" >>"$SOAK_OUT/close-failed.txt"
        else
            kill -TERM "$soak_pid" 2>/dev/null
            if ended_within 5; then
                wait "$soak_pid"
                closing="still running 15 s after the close; ended by SIGTERM (status $?)"
            else
                kill -KILL "$soak_pid" 2>/dev/null
                if ended_within 5; then
                    wait "$soak_pid"
                    closing="still running 15 s after the close and 5 s after SIGTERM; killed (status $?)"
                else
                    closing="still running 15 s after the close, and after SIGTERM and SIGKILL"
                fi
            fi
            echo "closing: $closing" >>"$SOAK_OUT/close-failed.txt"
        fi
    fi
    echo "$closing" >"$SOAK_OUT/exit.txt"
    report "$1 ($closing; stderr $(wc -c <"$SOAK_OUT/stderr") bytes)"
}

# report: memory, descriptors, threads (and the driver's extra numeric columns) at the end of the
# warm-up and at the end, and their range after the warm-up; how often each answer of the other
# columns came; the frame gaps; the driver's own lines (report_extra, if defined); and, last,
# the verdict. Returns 1 when the run failed.
report() {
    local header=$1 failing total last verdict=pass
    failing=$(grep -c . "$SOAK_OUT/failures.txt")
    total=$(grep -vc '^t' "$SOAK_OUT/samples.tsv")
    last=$(tail -1 "$SOAK_OUT/samples.tsv" | cut -f1)
    if [ "$failing" -gt 0 ] || [ -f "$SOAK_OUT/close-failed.txt" ] ||
        [ -f "$SOAK_OUT/ended.txt" ] || [ "$total" = 0 ]; then
        verdict=fail
    fi
    {
        echo "== $header"
        echo "samples: $total, every $SOAK_PERIOD s, the last at t=$last s of the $SOAK_SECONDS s planned; started $(utc 0)"
        awk -F'\t' -v warm="$((SOAK_SECONDS / 10))" '
            NR == 1 { for (i = 2; i <= NF; i++) name[i] = $i; n = NF; next }
            $1 >= warm {
                for (i = 2; i <= n; i++) {
                    if ($i !~ /^[0-9]+$/) {
                        seen[i, $i]++
                        if (!((i, $i) in order)) { order[i, $i] = 1; values[i] = values[i] " " $i }
                        continue
                    }
                    if (!(i in first)) first[i] = $i
                    last[i] = $i
                    if (!(i in lo) || $i < lo[i]) lo[i] = $i
                    if (!(i in hi) || $i > hi[i]) hi[i] = $i
                }
            }
            END {
                for (i = 2; i <= n; i++) {
                    if (i in first)
                        printf "%-10s after warm-up %s, at the end %s, range %s..%s\n",
                               name[i], first[i], last[i], lo[i], hi[i]
                    if (i in values) {
                        printf "%-10s", name[i]
                        k = split(substr(values[i], 2), v, " ")
                        for (j = 1; j <= k; j++) printf " %s x%d", v[j], seen[i, v[j]]
                        printf "\n"
                    }
                }
            }' "$SOAK_OUT/samples.tsv"
        if [ -s "$SOAK_OUT/swaps" ]; then
            "$ROOT/tools/swap_log/frame_gaps.py" "$SOAK_OUT/swaps" --skip 10
        else
            echo "frame gaps: no presented frames were logged"
        fi
        declare -F report_extra >/dev/null && report_extra
        [ -f "$SOAK_OUT/stopped.txt" ] && cat "$SOAK_OUT/stopped.txt"
        [ -f "$SOAK_OUT/ended.txt" ] && cat "$SOAK_OUT/ended.txt"
        [ "$failing" -gt 0 ] &&
            head -1 "$SOAK_OUT/failures.txt" | awk -F'\t' -v n="$failing" -v total="$total" \
                '{ printf "failing samples: %d of %d; the first at %s s (%s): %s\n", n, total, $1, $2, $3 }'
        echo "result: $verdict"
    } >"$SOAK_OUT/report.txt"
    cat "$SOAK_OUT/report.txt"
    [ "$verdict" = pass ]
}
