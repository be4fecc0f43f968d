# What both soak drivers share: sampling a process and the closing report.
# Expects SOAK_SECONDS, SOAK_PERIOD, SOAK_OUT; the driver sets soak_pid to the program's process.
set -u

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

# soak_loop STEP: until SOAK_SECONDS have passed or the program has ended, every SOAK_PERIOD
# seconds runs `STEP I` (the I-th step), which does its actions and prints the sample's extra
# columns, then samples. soak_pid names the program's process.
soak_loop() {
    local start=$SECONDS i=0 extra
    while [ $((SECONDS - start)) -lt "$SOAK_SECONDS" ] && kill -0 "$soak_pid" 2>/dev/null; do
        extra=$("$1" "$i")
        # shellcheck disable=SC2086  # the columns are words
        sample $((SECONDS - start)) $extra
        i=$((i + 1))
        sleep "$SOAK_PERIOD"
    done
}

# turning WID: "turning" when two shots of the window a moment apart differ, else "still".
turning() {
    local a b
    a=$(timeout 10 xwd -silent -id "$1" | md5sum)
    sleep 0.2
    b=$(timeout 10 xwd -silent -id "$1" | md5sum)
    [ "$a" != "$b" ] && echo turning || echo still
}

# zoom_key I: Ctrl+= twice, Ctrl+- twice, and so on.
zoom_key() { echo "ctrl+$([ $(($1 % 4)) -lt 2 ] && echo equal || echo minus)"; }

# close_and_report LABEL: closes the window through the window manager, waits for the program
# (up to 15 s) and reports with its exit status.
close_and_report() {
    wmctrl -c Velomire
    timeout 15 tail --pid="$soak_pid" -f /dev/null
    wait "$soak_pid"
    echo "exit status after the window manager's close: $?" >"$SOAK_OUT/exit.txt"
    report "$1 ($(cat "$SOAK_OUT/exit.txt"); stderr $(wc -c <"$SOAK_OUT/stderr") bytes)"
}

# report: memory, descriptors, threads (and the driver's extra numeric columns) at the end of the
# warm-up and at the end, and their range after the warm-up; how often each answer of the other
# columns came; the frame gaps.
report() {
    local header=$1
    {
        echo "== $header"
        echo "samples: $(grep -vc '^t' "$SOAK_OUT/samples.tsv") over $SOAK_SECONDS s, every $SOAK_PERIOD s"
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
    } | tee "$SOAK_OUT/report.txt"
}
