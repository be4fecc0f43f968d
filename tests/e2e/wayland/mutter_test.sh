#!/bin/bash
# GNOME's compositor, mutter (headless, one 1280x1024 virtual monitor at 60 Hz), which offers no
# server-side decorations: libdecor draws the frame (its title bar and shadow on subsurfaces of
# their own) around 800x600 pixels of content; frames follow the compositor's frame callbacks, no
# more than 60 a second; a screen reader finds the window; Ctrl+= and Alt+F4, pressed through
# mutter's remote-desktop keyboard, zoom in (the reader's extents follow) and end the program
# with status 0. All of it is read from the program's protocol log, since mutter without the
# shell takes no screenshots. Runs inside a private session bus, which mutter shares.
. "$(dirname "$0")/lib.sh"
. "$here/compositor_log.sh"
# The compositor's settings and caches stay in the scratch folder.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"

mutter_dir="$work/mutter"
mkdir -p -m 0700 "$mutter_dir/run"
mutter_pid=
trap 'cleanup_app; [ -n "$mutter_pid" ] && kill "$mutter_pid" 2>/dev/null && wait "$mutter_pid"
      rm -rf "$work"' EXIT
XDG_RUNTIME_DIR="$mutter_dir/run" mutter --wayland --headless --no-x11 \
    --virtual-monitor 1280x1024 --wayland-display velomire-mutter >"$mutter_dir/mutter.log" 2>&1 &
mutter_pid=$!
for _ in $(seq 100); do [ -S "$mutter_dir/run/velomire-mutter" ] && break; sleep 0.1; done
check "mutter started" [ -S "$mutter_dir/run/velomire-mutter" ]

# LeakSanitizer reads one suppressions file: the tests' own (named in LSAN_OPTIONS, where ctest
# set it) with libdecor's added.
suppressions=$(printf '%s' "${LSAN_OPTIONS:-}" | tr ':' '\n' | sed -n 's/^suppressions=//p' | tail -1)
cat ${suppressions:+"$suppressions"} "$here/libdecor_leaks.supp" >"$work/leaks.supp"
env XDG_RUNTIME_DIR="$mutter_dir/run" WAYLAND_DISPLAY=velomire-mutter WAYLAND_DEBUG=1 \
    LSAN_OPTIONS="${LSAN_OPTIONS:-}:suppressions=$work/leaks.supp:print_suppressions=0" \
    "$VELOMIRE" 2>"$work/stderr" &
app_pid=$!
check "the program presented its first frame" wait_for_log 'set_destination\(' 30
sleep 3

# libdecor's frame: two subsurfaces of the window's surface, one a title bar as wide as the
# content; the window's geometry that libdecor gives mutter is the content (800x600) with the
# title bar above it (y = minus its height); mutter's configure sizes count the title bar.
check "libdecor made its subsurfaces ($(grep -c 'get_subsurface' "$work/stderr"))" \
    [ "$(grep -c 'get_subsurface' "$work/stderr")" -ge 2 ]
geometry=$(grep -oE "xdg_surface${object_id}\.set_window_geometry\([-0-9, ]+" "$work/stderr" |
    tail -1 | sed 's/.*(//')
sizes=$(buffer_sizes)
check "800x600 content under a title bar of its own buffer ($geometry; $sizes)" \
    /usr/bin/python3 -c "
import sys
x, y, w, h = map(int, '${geometry:-0, 0, 0, 0}'.split(','))
sizes = [tuple(map(int, s.split('x'))) for s in '$sizes'.split()]
sys.exit(0 if (x, w, h + y) == (0, 800, 600) and y < 0 and (800, -y) in sizes else 1)"
configure=$(grep -oE "xdg_toplevel${object_id}\.configure\([0-9]+, [0-9]+" "$work/stderr" | tail -1)
check "mutter configured the frame, title bar included ($configure)" \
    /usr/bin/python3 -c "
import re, sys
w, h = map(int, re.findall(r'\((\d+), (\d+)', '$configure')[0])
sys.exit(0 if w == 800 and 600 < h < 700 else 1)"

# Paced by mutter's 60 Hz frame callbacks, and coming.
rate=$(frame_rate 2)
check "frames paced to 60 Hz ($rate a second)" at_most_one_frame_per_refresh "$rate"
check "frames keep coming ($rate a second)" [ "${rate%.*}" -ge 1 ]

if /usr/bin/python3 "$e2e_linux/a11y_check.py" 1 0 0 800 600; then pass "accessibility"; else
    fail "accessibility"; fi
# Ctrl+= from mutter's keyboard: zoom 1.1, which the screen reader's extents follow.
/usr/bin/python3 "$here/mutter_keys.py" Control_L+equal
if /usr/bin/python3 "$e2e_linux/a11y_check.py" 1.1 0 0 800 600; then pass "zoomed in by Ctrl+="; else
    fail "zoomed in by Ctrl+="; fi

# Alt+F4: mutter's close binding sends xdg_toplevel.close.
/usr/bin/python3 "$here/mutter_keys.py" Alt_L+F4
check "mutter asked the window to close" wait_for_log "xdg_toplevel${object_id}\.close\(\)" 10
expect_clean_exit_with_log "Alt+F4"
finish
