#!/bin/bash
# KDE's compositor, KWin 6 (virtual backend), with its outputs' scales set as a user's display
# settings set them (kwinoutputconfig.json): one output at 1.25, 1.5 and 1.75, and two outputs of
# different scales side by side, the window opening on the first. KWin says the preferred scale
# before its first configure, so every frame is 800x600 pixels at the output's scale, shown at
# the logical size that makes them; sent to the other output and back, the window keeps its
# logical size and takes that output's pixels. Read from the program's protocol log and KWin's
# own view of the window (its scripting). KWin 5.27's virtual backend gives every output the one
# scale of its command line, so there this test says so and exits 77, which ctest reports as
# skipped (kwin_test.sh covers its single scales). Runs inside a private session bus, which KWin
# shares.
. "$(dirname "$0")/lib.sh"
. "$here/compositor_log.sh"
. "$here/kwin.sh"

py() { /usr/bin/python3 -c "$@"; }

if [ -z "$kwin_version" ]; then
    fail "KWin's version cannot be read"
    finish
elif [ "$kwin_major" -lt 6 ]; then
    echo "SKIP: KWin $kwin_version: its virtual backend sets no scale per output"
    exit 77
fi
kwin_output_size=1920x1440

# The program's window as KWin has it: "OUTPUT WxH" (its content, logical pixels, which KWin
# keeps on the output's pixel grid: 533.33 for 800 pixels at 1.5, here rounded).
window_place() {
    window_print "print(c.output.name + ' ' + Math.round(c.bufferGeometry.width) + 'x' +
        Math.round(c.bufferGeometry.height));"
}
# The size of KWin's last configure: "WxH".
configured() {
    "$here/surface_log.py" "$work/stderr" | sed -n 's/^said configure \([0-9]*\), \([0-9]*\),.*/\1x\2/p' |
        tail -1
}
# Whether logical sizes $1 and $2 are within a pixel of each other on each side.
within_a_pixel() {
    py "import sys; a, b = ([int(v) for v in s.split('x')] for s in sys.argv[1:]); sys.exit(0 if all(abs(x - y) <= 1 for x, y in zip(a, b)) else 1)" "$1" "$2"
}
# The frames after the compositor's last preferred scale, as "BUFFER SCALE DESTINATION" with
# their count; buffers whose making the log does not show are left out.
frames_since_scale() {
    "$here/surface_log.py" "$work/stderr" | tac | sed '/^said preferred_scale /q' | tac |
        grep '^frame ' | grep -v '^frame ?' | cut -d' ' -f2-4 | sort | uniq -c |
        awk '{print $2, $3, $4}' | tr '\n' ';'
}

for layout in "1.25" "1.5" "1.75" "1 2" "2 1" "1 1.5" "1.5 1"; do
    set -- $layout
    what="outputs at $layout"
    start_kwin "$@" || continue
    start_app_on_kwin "$what" || continue
    logical=$(logical_at 800x600 "$1")
    said=$("$here/surface_log.py" "$work/stderr" | sed '/^said configure /q' |
        grep '^said preferred_scale' | tail -1)
    check "$what: KWin said the scale before its first configure ($said)" \
        [ "$said" = "said preferred_scale $(py "print(round($1 * 120))")" ]
    wrong=$("$here/surface_log.py" "$work/stderr" | grep '^frame ' | cut -d' ' -f2-4 |
        grep -vE "^(800x600|\\?) 1 $logical$" | sort | uniq -c | tr '\n' ';')
    check "$what: every frame 800x600 at buffer scale 1, shown at $logical (wrong: ${wrong:-none})" \
        [ -z "$wrong" ]
    check "$what: KWin shows $logical on Virtual-0 ($(window_place))" \
        [ "$(window_place)" = "Virtual-0 $logical" ]
    rate=$(frames_per_second 2)
    check "$what: frames paced by KWin's 60 Hz ($rate a second)" at_most_one_frame_per_refresh "$rate"
    check "$what: frames keep coming ($rate a second)" [ "${rate%.*}" -ge 30 ]

    # Sent to the other output and back: the logical size stays, but for KWin's own rounding
    # to the output's pixel grid (it sends a configure of that size, which the window takes).
    if [ $# = 2 ]; then
        for there in "1 $2" "0 $1"; do
            output=Virtual-${there% *} scale=${there#* }
            on_window "workspace.sendClientToScreen(c, workspace.screens[${there% *}]);"
            for _ in $(seq 50); do
                size=$(configured)
                want="$(pixels_at "$size" "$scale") 1 $size"
                [ "$(frames_since_scale)" = "$want;" ] && break
                sleep 0.1
            done
            held=0
            [ "$(window_place) $(frames_since_scale)" = "$output $size $want;" ] &&
                within_a_pixel "$size" "$logical" && held=1
            check "$what: sent to $output at $scale, $size logical ($logical before), $want ($(window_place); $(frames_since_scale))" \
                [ "$held" = 1 ]
        done
    fi
    on_window "c.closeWindow();"
    expect_clean_exit_with_log "$what"
    stop_kwin
done
finish
