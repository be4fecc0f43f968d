# Sourced by scripts/lib/wine_env.sh and tests/e2e/x11/session.sh: when the openbox just started
# on $DISPLAY manages windows.
# velomire_wait_for_openbox PID: waits, up to 10 s, until openbox (process PID) has started. It
# claims the screen (_NET_SUPPORTING_WM_CHECK, what `wmctrl -m` reads) before it loads its theme
# and fonts, and a window asked to be mapped in between is never shown; _NET_SHOWING_DESKTOP
# comes after them. On a new machine, whose font caches it makes first, that takes a while.
velomire_wait_for_openbox() {
    for _ in $(seq 200); do
        xprop -root _NET_SHOWING_DESKTOP 2>/dev/null | grep -q ' = ' && return 0
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
