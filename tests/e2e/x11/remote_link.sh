# Links for the tests of the program's presents, sourced after lib.sh: relays (x_relay.py) in
# front of the session's X server that stand for a slow link or one that drops passed descriptors,
# and what the program writes a frame. A remote display itself, on TCP with trusted and untrusted
# cookies, is session.sh --remote's (remote_display.sh). Every relay started here is ended by its
# process id when the test ends.
here_remote=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_remote/remote_display.sh"
relay_pids=()
trap 'cleanup_app; kill "${relay_pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# relay_start tcp|unix [ARGS...]: a relay to the server on DISPLAY; sets relay_pid and relay_n,
# the relay's display number, which a remote display's cookies then admit too.
relay_start() {
    local kind=$1
    shift
    rm -f "$work/relay.n"
    "$here_remote/x_relay.py" --listen "$kind" --server "/tmp/.X11-unix/X${DISPLAY#:}" \
        --ready "$work/relay.n" "$@" 2>"$work/relay.log" &
    relay_pid=$!
    relay_pids+=($relay_pid)
    for _ in $(seq 100); do [ -s "$work/relay.n" ] && break; sleep 0.05; done
    relay_n=$(cat "$work/relay.n" 2>/dev/null)
    [ -n "$relay_n" ] || { cat "$work/relay.log" >&2; exit 2; }
    if [ -n "${VELOMIRE_REMOTE_XAUTHORITY:-}" ]; then remote_authorise "$relay_n"; fi
}

# Bytes the program has written (to any descriptor, the X connection most of all) so far.
app_wchar() { awk '/^wchar:/{print $2}' "/proc/$app_pid/io"; }

# bytes_per_frame SECONDS: what the program writes per presented frame over SECONDS of spinning
# (frames from the swap_log probe, so start it with start_app_logging_frames); prints
# "BYTES FRAMES".
bytes_per_frame() {
    local w0 f0 w1 f1
    w0=$(app_wchar) f0=$(frames_so_far)
    sleep "$1"
    w1=$(app_wchar) f1=$(frames_so_far)
    echo "$(((w1 - w0) / ((f1 - f0) > 0 ? (f1 - f0) : 1))) $((f1 - f0))"
}

# Whether the program loaded Mesa's EGL (its own present) or only its GLX.
uses_egl() { grep -q libEGL_mesa "/proc/$app_pid/maps"; }
