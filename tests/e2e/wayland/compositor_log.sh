# Reading the program's own protocol log (WAYLAND_DEBUG=1, written to its stderr), for the
# compositors that have no screenshot or IPC of their own to ask; sourced after lib.sh.

# An object in the log: libwayland up to 1.22 writes "wl_buffer@12", from 1.23 on "wl_buffer#12".
# The same text serves basic and extended regular expressions.
object_id='[#@][0-9]*'

# Waits (at most $2 seconds) until the log holds a line matching the extended regex $1.
wait_for_log() {
    local i
    for i in $(seq $(($2 * 10))); do
        grep -qE "$1" "$work/stderr" && return 0
        sleep 0.1
    done
    return 1
}
# Every buffer size the program made, sorted and unique: "800x600 " (Mesa's software path
# makes wl_shm buffers).
buffer_sizes() {
    local made="wl_shm_pool${object_id}\.create_buffer(new id wl_buffer${object_id}, [0-9]*"
    sed -n "s/.*$made, \([0-9]*\), \([0-9]*\),.*/\1x\2/p" "$work/stderr" | sort -u | tr '\n' ' '
}
# The viewport destinations the program set, in order, one "WxH" a line.
destinations() {
    sed -n "s/.*wp_viewport${object_id}\.set_destination(\([-0-9]*\), \([-0-9]*\)).*/\1x\2/p" "$work/stderr"
}
# The window's own surface (the one asking for frame callbacks): "wl_surface@N" (or #N).
window_surface() { grep -m1 -oE "wl_surface${object_id}\.frame\(" "$work/stderr" | sed 's/\.frame(//'; }
# How many frames the window's surface has committed so far.
window_commits() { grep -cE "$(window_surface)\.commit\(\)" "$work/stderr"; }
# Frames a second that the window's own surface (the one asking for frame callbacks) committed
# in the last $1 seconds of the log.
frame_rate() {
    grep -E "$(window_surface)\.commit\(\)" "$work/stderr" | sed 's/^\[ *\([0-9.]*\)\].*/\1/' |
        /usr/bin/python3 -c "
import sys
t = [float(l) for l in sys.stdin]
t = [x for x in t if x >= t[-1] - $1 * 1000] if t else t
print(round((len(t) - 1) / ((t[-1] - t[0]) / 1000), 1) if len(t) > 2 else 0)"
}
# Frames a second the window's surface committed in the last $1 seconds of the log, read by
# surface_log.py (either form of libwayland's log).
frames_per_second() {
    "$here/surface_log.py" "$work/stderr" | awk -v span="$1" '
        /^frame / { t[n++] = $5 }
        END {
            if (n < 3) { print 0; exit }
            k = 0
            for (i = 0; i < n; i++) if (t[i] >= t[n - 1] - span * 1000) { if (!k) first = t[i]; k++ }
            printf "%.1f\n", (k > 1 && t[n - 1] > first) ? (k - 1) / ((t[n - 1] - first) / 1000) : 0
        }'
}

# What the program wrote to stderr besides the protocol log.
other_stderr() { grep -v '^\[ *[0-9]*\.[0-9]*\]' "$work/stderr"; }

# After a close request: the program ends (within 20 s: a sanitizer's exit checks are slow on a
# busy machine) with status 0 and nothing on stderr but
# the protocol log.
expect_clean_exit_with_log() {
    local status=0
    if ! timeout 20 tail --pid="$app_pid" -f /dev/null; then
        fail "$1: the program did not end within 20 s of the close"
        cleanup_app
        return 0
    fi
    wait "$app_pid" || status=$?
    app_pid=
    check "$1: exit status 0 after closing (got $status)" [ "$status" -eq 0 ]
    check "$1: nothing on stderr but the protocol log" [ -z "$(other_stderr)" ]
    other_stderr | head -5 | sed 's/^/  stderr: /' >&2
    return 0
}
