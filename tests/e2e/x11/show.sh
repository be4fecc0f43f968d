#!/bin/bash
# show.sh PROGRAM [SCREENSHOT]
# Starts the Linux program as a user would. On a desktop (a Wayland compositor that answers, else
# $DISPLAY, as the program chooses: scripts/lib/desktop.sh) the window opens there and this ends
# when it is closed. With neither it makes a private virtual display (Xvfb, openbox),
# waits for the window, saves a screenshot (default build/velomire-linux-screenshot.png), closes
# the window through the window manager and reports the exit status (0 is a clean close).
set -u
program=$(realpath "$1")
shot=$(realpath -m "${2:-build/velomire-linux-screenshot.png}")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/lib/desktop.sh"
if [ -z "${SHOW_INSIDE:-}" ] && velomire_linux_desktop; then
    "$program"
    status=$?
    echo "velomire exited with status $status"
    exit $status
fi
if [ -z "${SHOW_INSIDE:-}" ]; then
    SHOW_INSIDE=1 exec "$here/session.sh" --wm "$0" "$program" "$shot"
fi
"$program" &
pid=$!
if ! timeout 20 xdotool search --sync --onlyvisible --name '^Velomire$' >/dev/null 2>&1; then
    echo "the window did not appear" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    echo "velomire exited with status $?"
    exit 1
fi
sleep 0.5
mkdir -p "$(dirname "$shot")"
import -window root "$shot" && echo "screenshot: $shot"
wmctrl -c Velomire
wait "$pid"
status=$?
echo "velomire exited with status $status"
exit $status
