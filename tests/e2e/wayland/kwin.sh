# KWin (KDE's compositor) for the tests that run it: its virtual backend, started by the test,
# and its scripting over the session bus in place of a person; sourced after lib.sh. The test runs
# inside a private session bus, which KWin shares.
# The compositor's settings and caches stay in the scratch folder.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
kwin_dir="$work/kwin"
mkdir -p "$kwin_dir/bin"
# Workaround(Debian): the packaged kwin_wayland carries a file capability (cap_sys_resource) that
# a container without it may not exec; a copy has none. KWin's Qt platform plugin loads only into
# a program of that name.
cp "$(command -v kwin_wayland)" "$kwin_dir/bin/kwin_wayland"
# What differs between KWin 5 (Debian 12) and KWin 6 (Debian 13) is decided here, by its major
# version: how the virtual outputs get their scales, and how a script lists the windows.
kwin_version=$("$kwin_dir/bin/kwin_wayland" --version 2>/dev/null | grep -oE '[0-9]+\.[0-9.]+' | head -1)
kwin_major=${kwin_version%%.*}
if [ "${kwin_major:-5}" -ge 6 ]; then kwin_windows=workspace.windowList; else
    kwin_windows=workspace.clientList; fi
kwin_output_size=1280x1024  # each virtual output's, in pixels
kwin_pid=
portal_pid=
stop_kwin() {
    [ -n "$kwin_pid" ] && kill "$kwin_pid" 2>/dev/null && wait "$kwin_pid" 2>/dev/null
    kwin_pid=
}
trap 'cleanup_app; stop_kwin; [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null; rm -rf "$work"' EXIT

# kwin_output_args SCALE...: the arguments that give KWin one virtual output per SCALE, side by
# side, the first the primary one. KWin 5 takes the scale on its command line, one for all its
# outputs; KWin 6 ignores that there and reads each output's scale from its settings
# (kwinoutputconfig.json), written here before it starts.
kwin_output_args() {
    local width=${kwin_output_size%x*} height=${kwin_output_size#*x} scale
    echo "--width $width --height $height --output-count $#"
    if [ "${kwin_major:-5}" -lt 6 ]; then
        for scale in "$@"; do
            [ "$scale" = "$1" ] || { echo "KWin $kwin_version sets no scale per output" >&2; return 1; }
        done
        echo "--scale $1"
        return
    fi
    mkdir -p "$XDG_CONFIG_HOME"
    /usr/bin/python3 -c "
import json, sys
width, height, scales = int(sys.argv[2]), int(sys.argv[3]), [float(s) for s in sys.argv[4:]]
outputs = [{'connectorName': 'Virtual-%d' % i, 'scale': s,
            'mode': {'width': width, 'height': height, 'refreshRate': 60000}}
           for i, s in enumerate(scales)]
setup = {'lidClosed': False, 'outputs': [
    {'enabled': True, 'outputIndex': i, 'position': {'x': width * i, 'y': 0}, 'priority': i}
    for i in range(len(scales))]}
json.dump([{'name': 'outputs', 'data': outputs}, {'name': 'setups', 'data': [setup]}],
          open(sys.argv[1], 'w'))" "$XDG_CONFIG_HOME/kwinoutputconfig.json" "$width" "$height" "$@"
}

start_kwin() {  # start_kwin SCALE...: one output per SCALE (kwin_output_args)
    local args
    rm -rf "$kwin_dir/run"
    mkdir -m 0700 "$kwin_dir/run"
    kwin_log="$kwin_dir/kwin-$(echo "$@" | tr ' ' '-').log"
    if ! args=$(kwin_output_args "$@" 2>&1); then
        fail "KWin cannot start with outputs at $*: $args"
        return 1
    fi
    # shellcheck disable=SC2086  # the arguments, word by word
    XDG_RUNTIME_DIR="$kwin_dir/run" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        "$kwin_dir/bin/kwin_wayland" --virtual $args \
        --socket velomire-kwin --no-lockscreen >"$kwin_log" 2>&1 &
    kwin_pid=$!
    for _ in $(seq 100); do [ -S "$kwin_dir/run/velomire-kwin" ] && return 0; sleep 0.1; done
    fail "KWin did not start with outputs at $*"
    cat "$kwin_log" >&2
    return 1
}

# start_app_on_kwin WHAT: the program on KWin, with its protocol log, until it has presented its
# first frame and a second more; else says so, ends the program and KWin and returns 1.
start_app_on_kwin() {
    env XDG_RUNTIME_DIR="$kwin_dir/run" WAYLAND_DISPLAY=velomire-kwin WAYLAND_DEBUG=1 \
        "$VELOMIRE" 2>"$work/stderr" &
    app_pid=$!
    if ! wait_for_log 'set_destination\(' 30; then
        fail "$1: no frame was presented"
        cleanup_app
        stop_kwin
        return 1
    fi
    sleep 1
}

# Whether KWin composites with OpenGL, which its screenshot interface needs: KWin 5's virtual
# backend does on llvmpipe; KWin 6's only on a GPU's render node, without which (as on these
# machines) it composites with QPainter and offers no screenshots.
kwin_takes_screenshots() {
    dbus-send --session --print-reply --dest=org.kde.KWin /KWin org.kde.KWin.supportInformation |
        grep -q 'Compositing Type: OpenGL'
}

# Runs JavaScript in KWin (its scripting, over the bus) and prints what the script print()s. Each
# script is loaded under a name of its own (called in subshells, so no counter would do).
kwin_script() {
    local js before
    js=$(mktemp "$kwin_dir/script.XXXXXX")
    echo "$1" >"$js"
    before=$(wc -l <"$kwin_log")
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$js" string:"${js##*/}" >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.start >/dev/null
    sleep 0.2
    tail -n "+$((before + 1))" "$kwin_log" | sed -n 's/^js: //p'
}
# window_print JS: runs JS with `c` the program's window and prints what it print()s. The
# program's window is the one of process $window_pid (a proxy's, when the program connects through
# one), else of $app_pid.
window_print() {
    kwin_script "$kwin_windows().forEach(function (c) { if (c.pid == ${window_pid:-$app_pid}) { $1 } });"
}
on_window() { window_print "$1" >/dev/null; }  # on_window JS: runs JS with `c` the program's window
# The program's window as KWin has it: "frame=WxH content=WxH" (logical pixels, to the nearest
# whole one: KWin 6 says fractions where the scale makes them).
window_geometry() {
    window_print "var f = c.frameGeometry, b = c.bufferGeometry, r = Math.round;
        print('frame=' + r(f.width) + 'x' + r(f.height) + ' content=' + r(b.width) + 'x' + r(b.height));"
}
