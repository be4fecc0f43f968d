#!/bin/bash
# The Wine soak, inside tests/e2e/wine/with-wine.sh (see scripts/soak).
. "$(dirname "$0")/common.sh"
build=$ROOT/build/mingw-release
client=$build/tests/e2e/wine/uia_client/uia_client.exe
broadcast=$build/tests/e2e/wine/uxtheme_standin/broadcast_theme_change.exe
probe=$ROOT/build/linux-release/tools/swap_log/libswap_log.so

# The probe sits in the Wine process, where Wine's own calls to glXSwapBuffers may or may not
# reach it.
if [ -f "$probe" ]; then
    SWAP_LOG=$SOAK_OUT/swaps LD_PRELOAD=$probe wine "$build/src/velomire.exe" 2>"$SOAK_OUT/stderr" &
else
    wine "$build/src/velomire.exe" 2>"$SOAK_OUT/stderr" &
fi
soak_pid=$!  # `wine prog.exe &` gives the program's own process
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velomire$' 2>/dev/null | head -1)
[ -n "$wid" ] || { echo "soak: the window did not appear" >&2; exit 1; }

# One step: a theme broadcast, the zoom steps, ten rounds of UI Automation queries from a fresh
# client (Wine's client side hangs when one process asks for the window again and again), and
# the program's handles as the system's handle table lists them, and whether the spinner turns
# (the swap probe sees no frames under Wine: its OpenGL calls the host's through its own handle).
step() {
    timeout 20 wine "$broadcast" >/dev/null 2>&1
    xdotool key --window "$wid" "$(zoom_key "$1")"
    local uia handles
    uia=$(timeout 30 wine "$client" hammer 10 2>/dev/null | tr -d '\r' |
        sed -n 's/^hammer queries=\([0-9]*\) failures=\([0-9]*\).*/q\1_f\2/p')
    handles=$(timeout 20 wine "$client" handles 2>/dev/null | tr -d '\r' | sed -n 's/^handles=//p')
    echo "${handles:-?} ${uia:-timeout} $(turning "$wid")"
}

printf 't\trss_kib\tfds\tthreads\thandles\tuia\tspinner\n' >"$SOAK_OUT/samples.tsv"
soak_loop step
close_and_report Wine
