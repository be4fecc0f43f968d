#!/bin/bash
# A display without GLX through a link of 2 MB/s each way (16 Mbit/s, x_relay.py): the program
# presents at least 30 frames a second, a zoom key shows within 0.2 s, and a link that stalls for
# seconds delays the picture by a few presents, never more: no backlog when it resumes, and a
# close is answered at once, during an upstream stall and as soon as a full one ends. Frames are
# counted at each present by the swap_log probe; the zoom is timed from outside, on the server
# (x11_watch). Both limits are what the issue asks for; the measured values are printed. Run with
# session.sh --remote --no-glx: the relay stands in front of a display that admits only its cookies.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
. "$(dirname "$0")/remote_link.sh"
: "${X11_WATCH:?X11_WATCH must name the x11_watch tool}"

setxkbmap us
relay_start tcp --rate 2000000 --stats "$work/relay.stats"
app_env=(DISPLAY="127.0.0.1:$relay_n")

# zoom_ms RADIUS: how many milliseconds after Ctrl+= is sent the server's window shows the arc
# beyond RADIUS pixels (5000: not within 5 s). xdotool connects first and sends the key half a
# second after it was started, so its own start-up is not counted (the time it takes to start
# before that is, which errs on the safe side).
zoom_ms() {
    local t0 seen watch
    "$X11_WATCH" "$wid" "$1" 5000 >"$work/watch" &
    watch=$!
    sleep 0.1
    t0=$(($(now_ns) + 500000000))
    xdotool sleep 0.5 key --clearmodifiers ctrl+21
    wait "$watch"
    seen=$(sed -n 's/.*seen_ns=\([0-9]*\).*/\1/p' "$work/watch")
    if [ -n "$seen" ]; then echo $(((seen - t0) / 1000000)); else echo 5000; fi
}

# The first frame is the whole window, a second's worth of the link.
start_app_logging_frames
sleep 1.5
n=$(frames_during 3)
fps=$((n / 3))
check "through 2 MB/s: at least 30 frames a second ($fps)" [ "$fps" -ge 30 ]
read -r up down <"$work/relay.stats"
echo "through the link so far: $up bytes up, $down down"
# Three zoom steps (the arc at 1.1, 1.2 and 1.3 times 49.5 points): their median, so that one
# busy moment of a shared machine does not decide.
z1=$(zoom_ms 52.5) z2=$(zoom_ms 57.5) z3=$(zoom_ms 62.5)
median=$(printf '%s\n' "$z1" "$z2" "$z3" | sort -n | sed -n 2p)
check "through 2 MB/s: a zoom shows within 200 ms (median $median ms of $z1, $z2, $z3)" \
    [ "$median" -le 200 ]

# Upstream stalled for two seconds: a few presents go out, then none until it resumes.
kill -USR2 "$relay_pid"
sleep 0.5
stalled=$(frames_during 2)
check "upstream stalled: at most $((3 + 1)) presents in 2 s ($stalled)" [ "$stalled" -le 4 ]
kill -CONT "$relay_pid"
sleep 0.5
# Presents queued behind the stall would take seconds to drain through the link.
ms=$(zoom_ms 67.5)
check "after the stall, no backlog: a zoom shows within 500 ms ($ms ms)" [ "$ms" -le 500 ]
n=$(frames_during 1)
check "after the stall: frames come again ($n in 1 s)" [ "$n" -ge 10 ]

# A close during an upstream stall: the window manager's message comes down the link, and the
# program ends at once, with nothing waiting on the stalled way up.
kill -USR2 "$relay_pid"
sleep 0.5
t0=$(now_ns)
wmctrl -c Velomire
timeout 5 tail -s 0.02 --pid="$app_pid" -f /dev/null
ms=$((($(now_ns) - t0) / 1000000))
check "closed during an upstream stall: ended within 1000 ms ($ms ms)" [ "$ms" -le 1000 ]
expect_clean_exit
kill -CONT "$relay_pid"

# A close sent while the link is stalled both ways arrives when it resumes, and is answered then.
start_app_logging_frames
sleep 1.5
kill -USR1 "$relay_pid"
sleep 0.3
wmctrl -c Velomire
sleep 2
check "stalled both ways: still running, waiting for the link" kill -0 "$app_pid"
t0=$(now_ns)
kill -CONT "$relay_pid"
timeout 5 tail -s 0.02 --pid="$app_pid" -f /dev/null
ms=$((($(now_ns) - t0) / 1000000))
check "stalled both ways, closed meanwhile: ended within 1000 ms of the link resuming ($ms ms)" \
    [ "$ms" -le 1000 ]
expect_clean_exit
finish
