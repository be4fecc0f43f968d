# What the tests and measurements ask of an X window manager, through the tools a user's desktop
# has (xdotool, wmctrl, xprop) on DISPLAY: mutter in place of the running manager, and a window
# minimised as its title bar's button does it. Sourced by tests/e2e/x11/hidden_test.sh, the Wine
# pacing test, scripts/measure and scripts/lib/measure_hidden.sh.
x_wm_pid=

# x_wm_start_mutter LOG: mutter, GNOME's window manager on X11 (which keeps a minimised window
# mapped), replacing the running one and logging to LOG; sets x_wm_pid. True once it manages the
# display, within 10 s.
x_wm_start_mutter() {
    mutter --x11 --replace --sm-disable >"$1" 2>&1 &
    x_wm_pid=$!
    for _ in $(seq 100); do
        wmctrl -m 2>/dev/null | grep -q Mutter && return 0
        sleep 0.1
    done
    return 1
}

# x_iconic WINDOW: whether the window manager calls the window iconic (WM_STATE).
x_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }

# x_minimise WINDOW: asks for the window to be minimised; true once it is iconic, within 5 s.
x_minimise() {
    xdotool windowminimize "$1"
    for _ in $(seq 100); do
        x_iconic "$1" && return 0
        sleep 0.05
    done
    return 1
}
