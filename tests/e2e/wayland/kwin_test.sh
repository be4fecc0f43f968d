#!/bin/bash
# KDE's compositor, KWin 5 or 6 (virtual backend), which says the fractional scale
# before its first configure. At output scales 1, 1.25, 1.5 and 2, from the program's protocol
# log: every buffer is 800x600 pixels, with buffer scale 1, shown through the viewport at the
# nearest whole logical size; KWin frames the window with its own title bar (server-side
# decorations, read through KWin's scripting); frames keep coming; a screen reader's extents
# follow the rule of integer scales; where KWin composites with OpenGL (KWin 5 on llvmpipe; KWin
# 6 needs a GPU), a screenshot through KWin's own interface shows the portal's light theme and
# scale pixels a point; a resize by KWin is drawn 1:1; minimised by KWin nothing is drawn,
# restored the frames come back; KWin's close ends the program with status 0. Runs inside a
# private session bus, which KWin shares.
. "$(dirname "$0")/lib.sh"
. "$here/compositor_log.sh"
. "$here/kwin.sh"

"$e2e_linux/stand_in_portal.py" 2 >"$work/portal.out" 2>&1 &
portal_pid=$!
for _ in $(seq 100); do grep -q READY "$work/portal.out" && break; sleep 0.05; done

for scale in 1 1.25 1.5 2; do
    start_kwin "$scale" || continue
    want=$(logical_at 800x600 "$scale")
    start_app_on_kwin "$scale" || continue
    # The last scale KWin said before its first configure (it may say 1 first).
    said=$(sed "/xdg_toplevel${object_id}\.configure/q" "$work/stderr" | grep -oE 'preferred_scale\([0-9]+\)' | tail -1)
    check "$scale: KWin said the scale before its first configure ($said)" \
        [ "$said" = "preferred_scale($(/usr/bin/python3 -c "print(round($scale * 120))"))" ]
    check "$scale: every buffer 800x600 ($(buffer_sizes))" [ "$(buffer_sizes)" = "800x600 " ]
    check "$scale: buffer scale 1 throughout" \
        [ -z "$(grep 'set_buffer_scale(' "$work/stderr" | grep -v 'set_buffer_scale(1)')" ]
    check "$scale: shown at $want logical pixels ($(destinations | sort -u | tr '\n' ' '))" \
        [ "$(destinations | sort -u)" = "$want" ]
    g=$(window_geometry)
    frame_h=$(echo "$g" | sed -n 's/frame=[0-9]*x\([0-9]*\) .*/\1/p')
    check "$scale: KWin's title bar above the $want content ($g)" \
        [ "$(echo "$g" | sed -n 's/.*content=//p')" = "$want" -a "${frame_h:-0}" -gt "${want#*x}" ]
    rate=$(frame_rate 3)
    check "$scale: frames paced by KWin's 60 Hz ($rate a second)" at_most_one_frame_per_refresh "$rate"
    check "$scale: frames keep coming ($rate a second)" [ "${rate%.*}" -ge 1 ]
    if /usr/bin/python3 "$e2e_linux/a11y_check.py" "$scale" 0 0 800 600; then
        pass "$scale: accessibility"
    else
        fail "$scale: accessibility"
    fi

    if kwin_takes_screenshots; then
        # What KWin composites, at the output's resolution: the portal's light theme and the
        # spinner at scale pixels a point. At 1.5 KWin's title bar (37 logical pixels) ends half
        # a device pixel off the grid and KWin blends the window's pixels by up to one: the arc
        # reaches a pixel farther than the program drew it, and the first row shows the title
        # bar's edge.
        shot=$("$here/kwin_shot.py" "$work/shot.ppm")
        s=$("$screen" summary "file:$work/shot.ppm")
        echo "$scale: screenshot $shot: $s"
        check "$scale: the window's pixels are 800x600 ($shot)" [ "${shot% *}" = 800x600 ]
        check "$scale: light from the portal: panel 248,248,248, arc 0,0,0" \
            [ "$(echo "$s" | field panel) $(echo "$s" | field arc)" = "248,248,248 0,0,0" ]
        r=$(echo "$s" | field radius)
        reach=$(/usr/bin/python3 -c "print(49.5 * $scale + 0.5)")
        case $scale in
        1 | 2)
            check "$scale: $scale pixels a point (the arc reaches $r px, want $reach)" \
                near "$r" "$reach" 1
            check "$scale: every pixel beyond the arc is the panel's" \
                [ "$(echo "$s" | field stray)" = 0 ]
            ;;
        *)
            check "$scale: $scale pixels a point (the arc reaches $r px, want $reach)" \
                near "$r" "$reach" 2
            ;;
        esac
    else
        echo "$scale: KWin composites without OpenGL here: no screenshot (pixels: sway, weston)"
    fi

    # A resize by KWin: the new logical size, drawn 1:1 at once.
    resized=$(pixels_at 400x300 "$scale")
    # The frame's size is asked for: the content's plus the decoration's (KWin 6's Breeze has
    # side borders, KWin 5's none).
    on_window "var f = c.frameGeometry, b = c.bufferGeometry; c.frameGeometry = {x: f.x, y: f.y,
        width: 400 + f.width - b.width, height: 300 + f.height - b.height};"
    wait_for_log "create_buffer\(new id wl_buffer${object_id}, [0-9]+, ${resized%x*}, ${resized#*x}," 10
    check "$scale: resized by KWin to 400x300 logical, $resized pixels ($(destinations | tail -1); $(buffer_sizes))" \
        [ "$(destinations | tail -1) $(buffer_sizes)" = "400x300 $(printf '%s\n' 800x600 "$resized" | sort -u | tr '\n' ' ')" ]

    if [ "$scale" = 1 ]; then
        # Minimised by KWin, which then sends no frame callbacks: nothing is drawn, and restoring
        # brings the frames back.
        on_window "c.minimized = true;"
        sleep 0.5
        before=$(window_commits)
        sleep 2
        check "$scale: no frame while minimised ($(($(window_commits) - before)) in 2 s)" \
            [ "$(window_commits)" -eq "$before" ]
        on_window "c.minimized = false;"
        sleep 1
        check "$scale: frames again once restored ($(($(window_commits) - before)))" \
            [ "$(window_commits)" -gt $((before + 10)) ]
    fi

    on_window "c.closeWindow();"
    expect_clean_exit_with_log "$scale"
    stop_kwin
done
finish
