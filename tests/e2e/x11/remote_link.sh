# Remote displays and links for the tests of the program's presents, sourced after lib.sh: a
# second Xvfb beside the session's that also listens on TCP, with openbox, and relays
# (x_relay.py) that stand for a slow link or one that drops passed descriptors. Everything started
# here is ended by its process id when the test ends.
#
# The server has no authority file, so a client on 127.0.0.1 is trusted; `untrusted_authority`
# makes the cookie `ssh -X` hands out without ForwardX11Trusted, under which a client sees only
# BIG-REQUESTS and XC-MISC (no GLX, MIT-SHM, XKB or RandR).
here_remote=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
remote_pids=()
trap 'cleanup_app; kill "${remote_pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# tcp_display_start [XVFB ARGS...]: the server and its window manager; sets remote_n, its display
# number (:N for the tests' tools, 127.0.0.1:N for the program), and points DISPLAY at it.
tcp_display_start() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -listen tcp -noreset "$@" 3>"$work/remote.display" \
        >"$work/remote.xvfb.log" 2>&1 &
    remote_pids+=($!)
    remote_xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/remote.display" ] && break; sleep 0.05; done
    remote_n=$(head -1 "$work/remote.display")
    [ -n "$remote_n" ] || { cat "$work/remote.xvfb.log" >&2; exit 2; }
    export DISPLAY=":$remote_n" VELOMIRE_XVFB_PID=$remote_xvfb_pid
    openbox --sm-disable >"$work/remote.openbox.log" 2>&1 &
    remote_pids+=($!)
    for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
}

# untrusted_authority ADDRESS FILE: an untrusted cookie from the server on DISPLAY, written to FILE
# for ADDRESS (127.0.0.1:M, the server itself or a relay in front of it).
untrusted_authority() {
    xauth -q -f "$work/generated.auth" generate "$DISPLAY" . untrusted timeout 0 2>/dev/null
    local cookie
    cookie=$(xauth -f "$work/generated.auth" list | awk 'NR == 1 {print $3}')
    rm -f "$work/generated.auth"
    xauth -q -f "$2" add "$1" . "$cookie" 2>/dev/null
}

# relay_start tcp|unix [ARGS...]: a relay to the server on DISPLAY; sets relay_pid and relay_n,
# the relay's display number.
relay_start() {
    local kind=$1
    shift
    rm -f "$work/relay.n"
    "$here_remote/x_relay.py" --listen "$kind" --server "/tmp/.X11-unix/X${DISPLAY#:}" \
        --ready "$work/relay.n" "$@" 2>"$work/relay.log" &
    relay_pid=$!
    remote_pids+=($relay_pid)
    for _ in $(seq 100); do [ -s "$work/relay.n" ] && break; sleep 0.05; done
    relay_n=$(cat "$work/relay.n" 2>/dev/null)
    [ -n "$relay_n" ] || { cat "$work/relay.log" >&2; exit 2; }
}

relay_stop() {
    kill "$relay_pid" 2>/dev/null
    wait "$relay_pid" 2>/dev/null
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
