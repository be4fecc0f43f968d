#!/bin/bash
# Where the program's own wl_shm buffers cannot be made (memfd_create refused by the preloaded
# no_shared_memory probe), EGL presents instead, silently: from the first frame, and from a resize
# on that needs buffers of the new size. Either way the window is mapped and titled with the exact
# panel and arc, the spinner keeps turning, a resize re-centres it, stderr stays empty and closing
# ends with status 0. Only the memfds the program names for its buffers are refused: the
# software driver's own buffers come from memfd_create too, and EGL cannot present without them.
# The program presents with its own buffers only where EGL presents whole frames, as Mesa's
# software EGL did up to Mesa 24; the egl_whole_frames probe makes any EGL look so (Mesa 25's
# presents partial frames itself), so the path from the program's own buffers to EGL's is the
# one taken everywhere.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
: "${NO_SHM_LIB:?NO_SHM_LIB must name libno_shared_memory.so}"
: "${EGL_WHOLE_FRAMES_LIB:?EGL_WHOLE_FRAMES_LIB must name libegl_whole_frames.so}"

refusals() { cat "$work/refused" 2>/dev/null | wc -l; }

# expect_fallback WHAT FROM: memfd_create refused from the program's FROM-th buffer on.
expect_fallback() {
    local what=$1 from=$2 v s n before after
    rm -f "$work/refused" "$frames_log"
    app_env=(NO_SHM_NAME=velomire-frame NO_SHM_FROM="$from" NO_SHM_LOG="$work/refused"
        SWAP_LOG="$frames_log" LD_PRELOAD="$(swap_log_preload):$NO_SHM_LIB:$EGL_WHOLE_FRAMES_LIB")
    start_app
    app_env=()
    v=$(view)
    check "$what: mapped and titled ($v)" [ "$(echo "$v" | cut -d'|' -f1-2)" = \
        "Velomire|org.velomire.Velomire" ]
    expect_arc_scale 1 "$what: the exact panel and arc"
    s=$(summary)
    check "$what: dark panel 27,27,27" [ "$(echo "$s" | field panel)" = "27,27,27" ]
    check "$what: white arc 255,255,255" [ "$(echo "$s" | field arc)" = "255,255,255" ]
    before=$(refusals)
    cp "$work/shot.ppm" "$work/before.ppm"
    n=$(frames_during 2)
    summary >/dev/null
    check "$what: the spinner turns ($n frames in 2 s)" [ "$n" -ge 10 ]
    check "$what: the picture changes" differ "$work/before.ppm" "$work/shot.ppm"

    swaymsg -q "[pid=$app_pid] resize set 400 300"
    for _ in $(seq 40); do
        [ "$(summary | field width)" = 400 ] && break
        sleep 0.1
    done
    check "$what: resized to 400x300 ($(rect))" [ "$(rect | cut -d' ' -f2)" = "400x300" ]
    expect_arc_scale 1 "$what: the spinner re-centred after the resize"
    n=$(frames_during 2)
    check "$what: frames keep coming after the resize ($n in 2 s)" [ "$n" -ge 10 ]
    after=$(refusals)
    echo "$what: memfd_create refused $before time(s) before the resize, $after in all"
    close_app_expecting_success
    refused_before=$before refused_after=$after  # for the case's own checks
}

# (a) From the start: no buffer of the program's own is ever attached, so every frame the probe
# logs is one of EGL's swaps.
expect_fallback "refused from the start" 1
check "from the start: the program asked for shared memory ($refused_after refused)" \
    [ "$refused_after" -gt 0 ]

# (b) The first buffers are made (at most three at a size), so the fourth is one of the new
# size's: the fallback comes mid-run, at the resize.
expect_fallback "refused after three buffers" 4
check "mid-run: the first buffers were made (none refused before the resize)" \
    [ "$refused_before" -eq 0 ]
check "mid-run: buffers of the new size were refused ($refused_after)" [ "$refused_after" -gt 0 ]
finish
