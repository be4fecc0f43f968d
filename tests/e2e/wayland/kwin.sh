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
# version: how the virtual output gets its scale, and how a script lists the windows.
kwin_major=$("$kwin_dir/bin/kwin_wayland" --version 2>/dev/null | sed -n 's/^kwin \([0-9]*\)\..*/\1/p')
if [ "${kwin_major:-5}" -ge 6 ]; then kwin_windows=workspace.windowList; else
    kwin_windows=workspace.clientList; fi
kwin_pid=
portal_pid=
stop_kwin() {
    [ -n "$kwin_pid" ] && kill "$kwin_pid" 2>/dev/null && wait "$kwin_pid" 2>/dev/null
    kwin_pid=
}
trap 'cleanup_app; stop_kwin; [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The arguments that give KWin's virtual output (1280x1024 pixels) the scale $1: KWin 5 takes it
# on its command line; KWin 6 ignores that there and reads the output's scale from its settings
# (kwinoutputconfig.json), written here before it starts.
kwin_output_args() {
    if [ "${kwin_major:-5}" -lt 6 ]; then
        echo "--width 1280 --height 1024 --scale $1"
        return
    fi
    mkdir -p "$XDG_CONFIG_HOME"
    cat >"$XDG_CONFIG_HOME/kwinoutputconfig.json" <<JSON
[
  {"name": "outputs", "data": [{"connectorName": "Virtual-0", "scale": $1,
    "mode": {"width": 1280, "height": 1024, "refreshRate": 60000}}]},
  {"name": "setups", "data": [{"lidClosed": false, "outputs": [{"enabled": true,
    "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}]}
]
JSON
    echo "--width 1280 --height 1024"
}

start_kwin() {  # start_kwin SCALE
    rm -rf "$kwin_dir/run"
    mkdir -m 0700 "$kwin_dir/run"
    kwin_log="$kwin_dir/kwin-$1.log"
    # shellcheck disable=SC2046  # the arguments, word by word
    XDG_RUNTIME_DIR="$kwin_dir/run" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        "$kwin_dir/bin/kwin_wayland" --virtual $(kwin_output_args "$1") \
        --socket velomire-kwin --no-lockscreen >"$kwin_log" 2>&1 &
    kwin_pid=$!
    for _ in $(seq 100); do [ -S "$kwin_dir/run/velomire-kwin" ] && return 0; sleep 0.1; done
    fail "KWin did not start at scale $1"
    cat "$kwin_log" >&2
    return 1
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
# The program's window is the one of process $window_pid (a proxy's, when the program connects
# through one), else of $app_pid.
# The program's window as KWin has it: "frame=WxH content=WxH" (logical pixels, to the nearest
# whole one: KWin 6 says fractions where the scale makes them).
window_geometry() {
    kwin_script "$kwin_windows().forEach(function (c) {
        var f = c.frameGeometry, b = c.bufferGeometry, r = Math.round;
        if (c.pid == ${window_pid:-$app_pid}) print('frame=' + r(f.width) + 'x' + r(f.height) +
            ' content=' + r(b.width) + 'x' + r(b.height));
    });"
}
on_window() {  # on_window JS: runs JS with `c` the program's window
    kwin_script "$kwin_windows().forEach(function (c) { if (c.pid == ${window_pid:-$app_pid}) { $1 } });" \
        >/dev/null
}

