#!/bin/bash
# Whether scripts/run and show.sh take the program to a desktop or to a virtual display
# (scripts/lib/desktop.sh), over a table of environments, against the program's own choice
# (src/linux/window_system.*): a Wayland compositor that answers, else DISPLAY; forced by
# VELOMIRE_WINDOW_SYSTEM. The compositors are stand-ins: a socket that accepts connections, and
# one left behind by a compositor that has gone.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d /tmp/velomire-desktop.XXXXXX)
listener=
trap '[ -n "$listener" ] && kill "$listener" 2>/dev/null; rm -rf "$dir"' EXIT
mkdir "$dir/run"

/usr/bin/python3 - "$dir/run" <<'EOF' &
import os, signal, socket, sys
live = socket.socket(socket.AF_UNIX)
live.bind(os.path.join(sys.argv[1], "wayland-live"))
live.listen(8)
gone = socket.socket(socket.AF_UNIX)
gone.bind(os.path.join(sys.argv[1], "wayland-gone"))
gone.close()  # the file stays, and refuses every connection
open(os.path.join(sys.argv[1], "ready"), "w").close()
signal.pause()
EOF
listener=$!
for _ in $(seq 100); do [ -e "$dir/run/ready" ] && break; sleep 0.05; done
[ -e "$dir/run/ready" ] || {
    echo "FAIL: the stand-in compositor did not start" >&2
    exit 1
}

failed=0
# case WANT VAR=VALUE...: the decision in an environment holding only those variables.
case_() {
    local want=$1 got
    shift
    if env -i PATH="$PATH" "$@" bash -c '. "$1/scripts/lib/desktop.sh"; velomire_linux_desktop' \
        _ "$root" 3<>"$dir/run/wayland-live.fd" 2>/dev/null; then
        got=desktop
    else
        got=virtual
    fi
    if [ "$got" = "$want" ]; then
        echo "ok: $want: ${*:-(nothing set)}"
    else
        echo "FAIL: $got, want $want: ${*:-(nothing set)}" >&2
        failed=1
    fi
}
: >"$dir/run/wayland-live.fd"  # descriptor 3 is a plain file, not a socket
run=XDG_RUNTIME_DIR=$dir/run

case_ virtual
case_ desktop DISPLAY=:7
case_ desktop "$run" WAYLAND_DISPLAY=wayland-live
case_ desktop WAYLAND_DISPLAY="$dir/run/wayland-live"
case_ virtual "$run" WAYLAND_DISPLAY=wayland-gone
case_ desktop "$run" WAYLAND_DISPLAY=wayland-gone DISPLAY=:7
case_ virtual "$run" WAYLAND_DISPLAY=wayland-none
case_ virtual WAYLAND_DISPLAY=wayland-live
case_ virtual "$run" WAYLAND_DISPLAY=
case_ virtual "$run" WAYLAND_SOCKET=3 WAYLAND_DISPLAY=wayland-live
case_ virtual "$run" WAYLAND_SOCKET=junk WAYLAND_DISPLAY=wayland-live
case_ desktop "$run" WAYLAND_SOCKET=junk DISPLAY=:7
case_ virtual "$run" VELOMIRE_WINDOW_SYSTEM=x11 WAYLAND_DISPLAY=wayland-live
case_ desktop VELOMIRE_WINDOW_SYSTEM=x11 DISPLAY=:7
case_ desktop VELOMIRE_WINDOW_SYSTEM=wayland
case_ desktop VELOMIRE_WINDOW_SYSTEM=nonsense
case_ virtual VELOMIRE_WINDOW_SYSTEM=

# WAYLAND_SOCKET naming an open socket: a connection handed down by whoever started us.
/usr/bin/python3 - "$root" <<'EOF' || failed=1
import os, socket, subprocess, sys
a, b = socket.socketpair()
os.set_inheritable(b.fileno(), True)
env = {"PATH": os.environ["PATH"], "WAYLAND_SOCKET": str(b.fileno())}
script = '. "$1/scripts/lib/desktop.sh"; velomire_linux_desktop'
status = subprocess.call(["bash", "-c", script, "_", sys.argv[1]], env=env, pass_fds=(b.fileno(),))
if status == 0:
    print("ok: desktop: WAYLAND_SOCKET naming an open socket")
else:
    print("FAIL: virtual, want desktop: WAYLAND_SOCKET naming an open socket", file=sys.stderr)
    sys.exit(1)
EOF

[ $failed = 0 ] && echo "all checks passed"
exit $failed
