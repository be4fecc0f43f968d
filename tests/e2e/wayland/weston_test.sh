#!/bin/bash
# Client-side decorations where the compositor offers no server-side ones: under weston (headless
# backend, GL renderer; no xdg-decoration) libdecor draws the frame. A screenshot shows the
# 800x600 dark panel with a title bar right above it. weston has no seat here, so the window is
# ended by a signal.
set -u
. "$(dirname "$0")/lib.sh"
dir="$work/weston"
mkdir -p -m 0700 "$dir/run"
mkdir -p "$dir/shots"
cat >"$dir/weston.ini" <<'INI'
[core]
idle-time=0
require-input=false
[shell]
panel-position=none
background-color=0xff336699
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
INI
export XDG_RUNTIME_DIR="$dir/run" WAYLAND_DISPLAY=velomire-weston
unset DISPLAY
weston --backend=headless-backend.so --use-gl --width=1280 --height=1024 \
    --config="$dir/weston.ini" --debug --socket="$WAYLAND_DISPLAY" >"$dir/weston.log" 2>&1 &
weston_pid=$!
trap 'cleanup_app; kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.05; done
check "weston started" [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]

"$VELOMIRE" 2>"$work/stderr" &
app_pid=$!
found=
for _ in $(seq 40); do
    sleep 0.5
    rm -f "$dir"/shots/*.png
    (cd "$dir/shots" && weston-screenshooter >/dev/null 2>&1)
    png=$(ls "$dir"/shots/*.png 2>/dev/null | head -1)
    [ -n "$png" ] || continue
    # The exact panel colour's bounding box, and what lies in the rows right above it.
    found=$(convert "$png" -alpha off ppm:- | /usr/bin/python3 -c '
import sys
d = sys.stdin.buffer.read(); p = d.split(b"\n", 3); w, h = map(int, p[1].split()); px = p[3]
x0 = y0 = 10**9; x1 = y1 = -1
for y in range(h):
    row = px[y * w * 3:(y + 1) * w * 3]
    i = row.find(b"\x1b\x1b\x1b")
    while i != -1:
        if i % 3 == 0:
            x = i // 3; x0 = min(x0, x); x1 = max(x1, x); y0 = min(y0, y); y1 = max(y1, y)
        i = row.find(b"\x1b\x1b\x1b", i + 1)
if x1 < 0:
    sys.exit(0)
# A title bar: the rows above the panel are neither the background (0x336699) nor the panel.
above = set()
for y in range(max(0, y0 - 20), y0):
    for x in range(x0, x1 + 1, 7):
        o = (y * w + x) * 3
        above.add(px[o:o + 3])
bar = b"\x33\x66\x99" not in above and b"\x1b\x1b\x1b" not in above and len(above) > 0
print("%dx%d bar=%s" % (x1 - x0 + 1, y1 - y0 + 1, bar))')
    [ "$found" = "800x600 bar=True" ] && break
done
echo "screenshot: $found"
check "an 800x600 panel with a title bar drawn above it" [ "$found" = "800x600 bar=True" ]
check "the program still runs" kill -0 "$app_pid"
check "standard error stays empty" [ ! -s "$work/stderr" ]
finish
