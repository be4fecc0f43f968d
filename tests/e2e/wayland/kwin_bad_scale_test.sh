#!/bin/bash
# A compositor that says nonsense about the scale: scale_proxy.py stands between the program and
# KWin (virtual backend at 1.5, wl_output.scale 2) and rewrites the fractional scale KWin prefers.
# A preferred scale of 0 says nothing (the output's 2 serves), 1/120 and absurd ones are held to
# the scale range (0.25 and 8), each with 800x600 pixels at start; a scale that changes after
# every frame never makes the window grow or shrink: the logical size stays and each scale gets
# the same buffer every time it comes back; bursts of scales and outputs left and entered after
# every frame settle at the last, with no resize of their own. The program draws on, ends
# cleanly at KWin's close and writes nothing but the protocol log.
. "$(dirname "$0")/lib.sh"
. "$here/compositor_log.sh"
. "$here/kwin.sh"
proxy_pid=
trap 'cleanup_app; [ -n "$proxy_pid" ] && kill "$proxy_pid" 2>/dev/null; stop_kwin; rm -rf "$work"' EXIT

start_kwin 1.5 || finish

# run_through MODE: the program behind the proxy in MODE, until its first frames are drawn.
run_through() {
    # The last proxy's READY must not be read for this one's.
    rm -f "$kwin_dir/run/velomire-proxy" "$work/proxy.out"
    "$here/scale_proxy.py" "$kwin_dir/run/velomire-proxy" "$kwin_dir/run/velomire-kwin" "$1" \
        >"$work/proxy.out" 2>&1 &
    proxy_pid=$!
    window_pid=$proxy_pid  # KWin sees the proxy's end of the connection
    for _ in $(seq 100); do grep -q READY "$work/proxy.out" && break; sleep 0.05; done
    env XDG_RUNTIME_DIR="$kwin_dir/run" WAYLAND_DISPLAY=velomire-proxy WAYLAND_DEBUG=1 \
        "$VELOMIRE" 2>"$work/stderr" &
    app_pid=$!
    wait_for_log 'set_destination\(' 30 || fail "$1: no frame was presented"
    sleep 1
}
close_through() {
    on_window "c.closeWindow();"
    expect_clean_exit_with_log "$1"
    kill "$proxy_pid" 2>/dev/null
    wait "$proxy_pid" 2>/dev/null
    proxy_pid=
}
first_destination() { destinations | head -1; }

# say:N — what each nonsense scale gives: the integer scale and logical size it is shown at.
for c in "0 2 400x300" "1 1 3200x2400" "960 1 100x75" "4294967295 1 100x75"; do
    set -- $c
    run_through "say:$1"
    check "preferred scale $1: the first buffer 800x600 ($(buffer_sizes))" \
        [ "$(buffer_sizes | cut -d' ' -f1)" = 800x600 ]
    check "preferred scale $1: buffer scale $2" \
        grep -q "set_buffer_scale($2)" "$work/stderr"
    if [ "$2" = 1 ]; then
        check "preferred scale $1: shown at $3 logical ($(first_destination))" \
            [ "$(first_destination)" = "$3" ]
    else
        check "preferred scale $1: no viewport, $3 logical at the output's scale" \
            [ "$(destinations | sort -u)" = "-1x-1" -a "$(window_geometry | sed -n 's/.*content=//p')" = "$3" ]
    fi
    close_through "preferred scale $1"
done

# flap: a new scale after every frame, round and round.
run_through "flap:150,180,240,120,181,180"
sleep 2
logical=$(first_destination)
check "a scale that changes every frame: the logical size stays $logical ($(destinations | sort -u | tr '\n' ' '))" \
    [ "$(destinations | sort -u)" = "$logical" ]
check "each scale gets the same buffer every time ($(buffer_sizes))" /usr/bin/python3 -c "
import math, sys
w, h = map(int, '$logical'.split('x'))
r = lambda v: math.floor(v + 0.5 + 1e-6)
allowed = {'%dx%d' % (r(w * n / 120), r(h * n / 120)) for n in (150, 180, 240, 120, 181)}
sys.exit(0 if set('$(buffer_sizes)'.split()) <= allowed else 1)"
check "frames keep coming while the scale changes ($(window_commits) so far)" \
    [ "$(window_commits)" -ge 5 ]
close_through "a scale that changes every frame"

# burst: after every frame, four scales at once and the surface leaving and entering its output;
# each burst ends at 1.5. It takes effect once, after the burst: the window keeps the logical size
# of its first frame (533x400 at KWin's 1.5) with that size's pixels at 1.5, and draws no frame of
# its own for it, so frames stay paced by KWin's frame callbacks.
run_through "burst:150,240,120,180"
sleep 2
frames=$("$here/surface_log.py" "$work/stderr" | grep '^frame ' | cut -d' ' -f2-4)
first=$(echo "$frames" | head -1 | cut -d' ' -f3)
want="$(pixels_at "$first" 1.5) 1 $first"
after=$(echo "$frames" | tail -n +2 | grep -v '^?' | sort | uniq -c | tr '\n' ';')
check "bursts of scales: every frame after the first $want ($after)" \
    [ "$(echo "$frames" | tail -n +2 | grep -v '^?' | sort -u)" = "$want" ]
rate=$(frames_per_second 1)
check "bursts of scales: frames paced by KWin's 60 Hz ($rate a second)" at_most_one_frame_per_refresh "$rate"
check "bursts of scales: frames keep coming ($rate a second)" [ "${rate%.*}" -ge 30 ]
close_through "bursts of scales"
finish
