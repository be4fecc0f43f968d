#!/bin/bash
# session.sh [--wm] [--no-glx] [--remote] CMD [ARGS...]
# Runs CMD in a private desktop session: a fresh Xvfb (-noreset, so that root-window properties
# such as RESOURCE_MANAGER outlive short-lived clients) on a free display, optionally openbox,
# private XDG directories and a private session bus, on which the accessibility bus starts on
# demand. --remote: the Xvfb also listens on TCP and admits only its cookies, a trusted one and
# an untrusted one for the program (remote_display.sh). Everything started here is ended by its process id when CMD returns.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/openbox.sh"
wm=0
remote=0
xvfb_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --wm) wm=1; shift ;;
        --no-glx) xvfb_args+=(-extension GLX); shift ;;
        --remote) remote=1; shift ;;
        *) break ;;
    esac
done
dir=$(mktemp -d /tmp/velomire-x11.XXXXXX)
mkdir -p "$dir/run" "$dir/config" "$dir/cache"
chmod 700 "$dir/run"
xvfb_pid=
wm_pid=
finish() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT TERM

listen=(-nolisten tcp)
if [ $remote = 1 ]; then
    . "$(dirname "$0")/remote_display.sh"
    remote_xvfb_auth
    listen=("${remote_xvfb_args[@]}")
fi
Xvfb -displayfd 3 -screen 0 1280x1024x24 "${listen[@]}" -noreset "${xvfb_args[@]}" \
    3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
if [ ! -s "$dir/display" ]; then
    echo "session.sh: Xvfb did not start" >&2
    cat "$dir/xvfb.log" >&2
    exit 2
fi
export DISPLAY=":$(head -1 "$dir/display")"
if [ $remote = 1 ]; then remote_xvfb_cookies "$(head -1 "$dir/display")" || exit 2; fi
# For measurements, which count the X server's CPU time with the program's.
export VELOMIRE_XVFB_PID=$xvfb_pid
export XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
if [ $wm = 1 ]; then
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    wm_pid=$!
    if ! velomire_wait_for_openbox "$wm_pid"; then
        echo "session.sh: openbox did not start" >&2
        cat "$dir/openbox.log" >&2
        exit 2
    fi
fi
dbus-run-session -- "$@"
