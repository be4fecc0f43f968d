# A virtual X display, for the scripts and the tests alike. Source it, then:
#   velomire_start_xvfb [Xvfb args...]
#                        start one more Xvfb (1280 x 1024, depth 24, no TCP); sets
#                        VELOMIRE_XVFB_PID and VELOMIRE_XVFB_DISPLAY
# Starts an Xvfb on a display number it picks itself (-displayfd), so parallel runs never collide.
velomire_start_xvfb() {
    local dir pid i
    dir=$(mktemp -d "${TMPDIR:-/tmp}/velomire-xvfb.XXXXXX") || return 1
    # Depth 24: exact pixel values come back unchanged; Xvfb refuses depth 32.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" \
        3>"$dir/display" >"$dir/log" 2>&1 &
    pid=$!
    _velomire_started_pids+=("$pid")  # when sourced by wine_env.sh, for velomire_env_down
    for i in $(seq 200); do
        [ -s "$dir/display" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$dir/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/log" >&2
        rm -rf "$dir"
        return 1
    fi
    VELOMIRE_XVFB_PID=$pid
    VELOMIRE_XVFB_DISPLAY=":$(head -1 "$dir/display")"
    rm -rf "$dir"
}
