#!/bin/bash
# session.sh CMD [ARGS...]
# Runs CMD in a private headless Wayland session: sway on wlroots' headless backend with the
# pixman renderer, no XWayland and no X display, one 1280 x 1024 output at scale 1 (with
# VELOMIRE_SWAY_OUTPUTS=2, two of 1920 x 1440 side by side, HEADLESS-1 left of HEADLESS-2), a
# private session bus. sway refuses to run as root, so it runs as nobody in a runtime directory of its
# own; clients running as root connect to it. Everything started here is ended by its process
# id when CMD returns.
set -u
dir=$(mktemp -d /tmp/velomire-wayland.XXXXXX)
chmod 755 "$dir"  # nobody must reach the runtime directory inside
mkdir -p "$dir/run" "$dir/home" "$dir/config" "$dir/cache"
chown 65534:65534 "$dir/run" "$dir/home"
chmod 700 "$dir/run"
sway_pid=
finish() {
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
    rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT TERM

outputs=${VELOMIRE_SWAY_OUTPUTS:-1}
if [ "$outputs" = 2 ]; then
    layout="output HEADLESS-1 resolution 1920x1440 position 0,0 scale 1 background #336699 solid_color
output HEADLESS-2 resolution 1920x1440 position 1920,0 scale 1 background #336699 solid_color"
else
    layout="output HEADLESS-1 resolution 1280x1024 position 0,0 scale 1 background #336699 solid_color"
fi
cat >"$dir/sway.conf" <<CONF
xwayland disable
$layout
default_border none
default_floating_border none
for_window [app_id="org.velomire.Velomire"] floating enable
CONF
export XDG_RUNTIME_DIR="$dir/run"
setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$dir/home" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_HEADLESS_OUTPUTS="$outputs" \
    sway -c "$dir/sway.conf" >"$dir/sway.log" 2>&1 &
sway_pid=$!
socket= swaysock=
for _ in $(seq 500); do
    socket=$(ls "$XDG_RUNTIME_DIR" 2>/dev/null | grep -E '^wayland-[0-9]+$' | head -1)
    swaysock=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1)
    if [ -n "$socket" ] && [ -n "$swaysock" ] &&
        SWAYSOCK=$swaysock swaymsg -t get_version >/dev/null 2>&1; then
        break
    fi
    socket=
    sleep 0.02
done
if [ -z "$socket" ]; then
    echo "session.sh: sway did not start" >&2
    cat "$dir/sway.log" >&2
    exit 2
fi
export WAYLAND_DISPLAY=$socket SWAYSOCK=$swaysock
# For tests that take the compositor away.
export VELOMIRE_SWAY_PID=$sway_pid
export XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
unset DISPLAY AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- "$@"
