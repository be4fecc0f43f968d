#!/bin/bash
# Monitors of different scales side by side (sway's two headless outputs, a HiDPI laptop beside an
# ordinary monitor) and one monitor at a fractional scale. sway names the surface's scale only
# once the first buffer is on screen, so the first frame is drawn at a guess; from the frame after
# sway names it, the window is 800x600 pixels at the output's scale, shown at the logical size
# that makes them (533x400 at 1.5). Read from the program's protocol log (what sway said, every
# frame's buffer, scale and viewport) and from screenshots at the output's scale (the pixels and
# the ring's reach). Moved to the other output and back, the window keeps its logical size and
# takes that output's pixels. outputs_test.sh integer: 1 beside 2; outputs_test.sh fractional:
# 1 beside 1.5 and one output at 1.25, 1.5 and 1.75, where sway offers fractional scales (1.10;
# 1.7 says the rounded-up integer scale instead, so there it says so and exits 77, which ctest
# reports as skipped).
. "$(dirname "$0")/lib.sh"
. "$here/compositor_log.sh"

cases=${1:-}
case $cases in
integer | fractional) ;;
*)
    echo "usage: outputs_test.sh integer|fractional" >&2
    exit 2
    ;;
esac
py() { /usr/bin/python3 -c "$@"; }
# The output the window is on (the one holding its centre).
window_output() {
    swaymsg -t get_tree | py '
import json, sys
pid = int(sys.argv[1])
def walk(n, output):
    if n.get("type") == "output":
        output = n["name"]
    if n.get("pid") == pid:
        print(output)
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c, output)
walk(json.load(sys.stdin), None)' "$app_pid"
}
# Waits (at most 5 s) until the window's logical size is $1.
wait_for_size() {
    for _ in $(seq 50); do
        [ "$(rect | cut -d' ' -f2)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# The program's first words from sway: whether it offers fractional scales.
app_env=(WAYLAND_DEBUG=1)
start_app
if grep -q 'offers wp_fractional_scale_manager_v1' <("$here/surface_log.py" "$work/stderr"); then
    fractional=1
else
    fractional=0
fi
close_app_expecting_success_with_log() {
    swaymsg -q "[pid=$app_pid] kill"
    expect_clean_exit_with_log "$1"
}
close_app_expecting_success_with_log "first start"

# check_window "what" SCALE: the window, settled on an output at SCALE, is 800x600 pixels there
# (or keeps LOGICAL, $3, once it has a size of its own): the logical size in sway's tree, the
# screenshot's pixels and the ring's reach at that scale.
check_window() {
    local what=$1 scale=$2 logical=${3:-$(logical_at 800x600 "$2")} s r want tolerance=1
    wait_for_size "$logical"
    check "$what: $logical logical ($(rect | cut -d' ' -f2))" [ "$(rect | cut -d' ' -f2)" = "$logical" ]
    # grim takes the logical rectangle's whole pixels at the scale: 799x600 of the 800x600 that
    # 533x400 show at 1.5.
    local shot
    shot=$(py "print('%dx%d' % (${logical%x*} * $scale, ${logical#*x} * $scale))")
    s=$(summary "$scale")
    check "$what: $shot pixels in the screenshot ($(echo "$s" | field width)x$(echo "$s" | field height))" \
        [ "$(echo "$s" | field width)x$(echo "$s" | field height)" = "$shot" ]
    # At a fractional scale sway places the buffer on a logical grid: up to a pixel more.
    case $scale in *.*) tolerance=2 ;; esac
    r=$(echo "$s" | field radius)
    want=$(py "print(49.5 * $scale + 0.5)")
    check "$what: $scale pixels a point, the ring centred (reaching $r px, want $want)" \
        near "$r" "$want" "$tolerance"
}

# check_frames "what" SCALE: from the frame after sway named the scale on, every frame is
# 800x600 pixels at it: where sway offers fractional scales, buffer scale 1 and the viewport at
# the logical size; else the buffer scale itself.
check_frames() {
    local what=$1 scale=$2 word frames
    if [ "$fractional" = 1 ]; then word=preferred_scale; else word=enter; fi
    frames=$("$here/surface_log.py" "$work/stderr" | sed -n "/^said $word /,\$p" | grep '^frame ')
    local want
    if [ "$fractional" = 1 ]; then
        want="800x600 1 $(logical_at 800x600 "$scale")"
    else
        want="800x600 $scale -1x-1"
    fi
    local wrong
    wrong=$(echo "$frames" | grep -v '^$' | awk '{print $2, $3, $4}' |
        grep -vE "^(\\?|${want%% *}) ${want#* }$" | sort | uniq -c | tr '\n' ';')
    check "$what: every frame after sway's $word is $want ($(echo "$frames" | grep -c .) frames; wrong: ${wrong:-none})" \
        [ -n "$frames" -a -z "$wrong" ]
    # Mesa's first buffers are made while the driver is loaded, when the log is muted: "?".
}

# opens_on "what" HERE_SCALE OTHER_SCALE: the outputs' scales (HEADLESS-1, HEADLESS-2); the
# program opens on HEADLESS-1, is moved to HEADLESS-2 and back.
opens_on() {
    local what=$1 here_scale=$2 other_scale=$3 logical
    swaymsg -q output HEADLESS-1 scale "$here_scale"
    swaymsg -q output HEADLESS-2 scale "$other_scale"
    swaymsg -q focus output HEADLESS-1
    app_env=(WAYLAND_DEBUG=1)
    start_app
    check "$what: opened on HEADLESS-1 ($(window_output))" [ "$(window_output)" = HEADLESS-1 ]
    check_window "$what" "$here_scale"
    check_frames "$what" "$here_scale"
    rate=$(frames_per_second 2)
    check "$what: frames paced by sway's 60 Hz ($rate a second)" at_most_one_frame_per_refresh "$rate"
    check "$what: frames keep coming ($rate a second)" [ "${rate%.*}" -ge 30 ]
    logical=$(rect | cut -d' ' -f2)
    swaymsg -q "[pid=$app_pid] move container to output HEADLESS-2"
    for _ in $(seq 50); do [ "$(window_output)" = HEADLESS-2 ] && break; sleep 0.1; done
    check_window "$what, moved to the output at $other_scale" "$other_scale" "$logical"
    swaymsg -q "[pid=$app_pid] move container to output HEADLESS-1"
    for _ in $(seq 50); do [ "$(window_output)" = HEADLESS-1 ] && break; sleep 0.1; done
    check_window "$what, moved back" "$here_scale" "$logical"
    close_app_expecting_success_with_log "$what"
}

if [ "$cases" = integer ]; then
    opens_on "1 beside 2, on the monitor at 1" 1 2
    opens_on "1 beside 2, on the laptop at 2" 2 1
    finish
    exit 0
fi
if [ "$fractional" = 0 ]; then
    echo "SKIP: sway $(sway --version | grep -oE '[0-9][0-9.]*' | head -1) offers no fractional scales"
    exit 77
fi
opens_on "1 beside 1.5, on the monitor at 1" 1 1.5
opens_on "1 beside 1.5, on the laptop at 1.5" 1.5 1

# One output at a fractional scale (the other one off).
swaymsg -q output HEADLESS-2 disable
for scale in 1.25 1.5 1.75; do
    swaymsg -q output HEADLESS-1 scale "$scale"
    app_env=(WAYLAND_DEBUG=1)
    start_app
    check_window "one output at $scale" "$scale"
    check_frames "one output at $scale" "$scale"
    close_app_expecting_success_with_log "one output at $scale"
done
finish
