#!/bin/bash
# private_bus.sh CMD [ARGS...]: runs CMD inside a session bus of its own (dbus-run-session), with
# no display, session bus or accessibility bus inherited, and a runtime folder of its own. The
# accessibility bus, started on demand through the session bus, puts its socket in
# XDG_RUNTIME_DIR, or, with none set, in ~/.cache/at-spi/, where every other run as the same user
# on the machine would share it and remove it from under this one.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/velomire-bus.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
trap 'exit 143' TERM
env -u DISPLAY -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$dir" \
    dbus-run-session -- "$@"
