# Helpers for the end-to-end scripts: start a Windows program under Wine, find its window, take
# screenshots, close it as a user would and collect its exit status and output.
# Source it first thing in a test:  . "$(dirname "$0")/lib.sh" "$@"
# Outside with-wine.sh the test re-runs itself inside it, so each script also runs on its own.
set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The display and Wine set-up the scripts use too; a test sources it for a display or prefix of
# its own.
WINE_ENV_SH=$E2E_DIR/../../../scripts/lib/wine_env.sh
if [ -z "${VELOMIRE_WINE_ENV:-}" ]; then
    exec "$E2E_DIR/with-wine.sh" bash "$0" "$@"
fi

# Every step that waits is bounded; nothing here waits longer than these.
E2E_WINDOW_WAIT=${E2E_WINDOW_WAIT:-20}  # seconds until the window shows (cold Wine: ~1 s)
E2E_EXIT_WAIT=${E2E_EXIT_WAIT:-15}      # seconds from a close request to the process's exit
E2E_APP_TIMEOUT=${E2E_APP_TIMEOUT:-60}  # hard limit on one program run

WORK=$(mktemp -d "${TMPDIR:-/tmp}/velomire-e2e.XXXXXX")
APP_PID=
APP_STATUS=
_e2e_extra_pids=()

_e2e_cleanup() {
    local pid
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null
        wait "$APP_PID" 2>/dev/null
    fi
    for pid in "${_e2e_extra_pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap _e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
pass() { echo "ok: $*"; }

# Shows what the program wrote, for a failure message.
app_output() {
    printf -- '--- stdout ---\n%s\n--- stderr ---\n%s\n' \
        "$(cat "$WORK/stdout" 2>/dev/null)" "$(cat "$WORK/stderr" 2>/dev/null)"
}

# start_app EXE [ARGS...]: runs the program in the background; stdout and stderr go to files.
# With E2E_STDERR=closed the program starts with standard error closed.
start_app() {
    local exe=$1
    shift
    : >"$WORK/stdout"
    : >"$WORK/stderr"
    if [ "${E2E_STDERR:-file}" = closed ]; then
        timeout "$E2E_APP_TIMEOUT" wine "$exe" "$@" >"$WORK/stdout" 2>&- &
    else
        timeout "$E2E_APP_TIMEOUT" wine "$exe" "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
    fi
    APP_PID=$!
    APP_STATUS=
}

app_running() { kill -0 "$APP_PID" 2>/dev/null; }

# wait_app_exit SECONDS: waits for the program to end and sets APP_STATUS; fails if it does not.
wait_app_exit() {
    local deadline=$((SECONDS + $1))
    while app_running && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    app_running && fail "the program was still running $1 s later"
    wait "$APP_PID"
    APP_STATUS=$?
}

# visible_window TITLE: the id of a mapped window with exactly that title, if any.
visible_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}

# wait_window TITLE: echoes the window id once it is visible; fails if the program ends first or
# the wait runs out.
wait_window() {
    local title=$1 deadline=$((SECONDS + E2E_WINDOW_WAIT)) id
    while [ $SECONDS -lt $deadline ]; do
        id=$(visible_window "$title")
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        app_running || fail "the program ended before its window showed; $(app_output)"
        sleep 0.05
    done
    fail "no visible window titled \"$title\" within $E2E_WINDOW_WAIT s"
}

# watch_never_visible TITLE: polls until the program ends and fails if a window with that title
# was mapped at any moment in between.
watch_never_visible() {
    local title=$1 deadline=$((SECONDS + E2E_APP_TIMEOUT))
    while app_running && [ $SECONDS -lt $deadline ]; do
        [ -n "$(visible_window "$title")" ] && fail "a window titled \"$title\" was shown"
        sleep 0.02
    done
}

# Closing as a user does: the window manager's Alt+F4 on the active window, or its close
# request from outside (what the title bar's close button sends).
close_with_alt_f4() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        fail "could not activate window $1"
    xdotool key --clearmodifiers alt+F4
}
close_with_wm_request() { wmctrl -i -c "$1"; }

# client_window ID: the X window that shows the client area of the window ID, its one child
# (where OpenGL draws). Wine 8 makes the top-level X window the client area's size; Wine 10 may
# make it larger and put the client area inside it (802x615 around 800x600 at 144 DPI).
client_window() {
    local children
    children=$(xwininfo -children -id "$1" 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p')
    if [ "$(echo "$children" | grep -c .)" -eq 1 ]; then echo "$children"; else echo "$1"; fi
}

# window_size ID: "WIDTHxHEIGHT" of the window's client area, as X shows it.
window_size() {
    xwininfo -id "$(client_window "$1")" |
        awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}'
}

# window_pixels ID: one "r g b" line per pixel of the window's client area, row by row.
window_pixels() {
    timeout 10 xwd -silent -id "$(client_window "$1")" | convert xwd:- -depth 8 rgb:- |
        od -An -tu1 -v -w3
}

# arc_radius ID GREY: the largest distance from the centre of the 800 x 600 window of any pixel that
# is not the panel grey GREY, over a few screenshots: the arc's outer edge, wherever the arc
# happens to be.
arc_radius() {
    local shot best=0 r
    for shot in 1 2 3; do
        r=$(window_pixels "$1" | awk -v g="$2" '
            {
                i = NR - 1; x = i % 800; y = int(i / 800)
                if ($1 != g || $2 != g || $3 != g) {
                    dx = x + 0.5 - 400; dy = y + 0.5 - 300; d = sqrt(dx * dx + dy * dy)
                    if (d > m) m = d
                }
            }
            END { printf "%.2f\n", m + 0 }')
        best=$(awk -v a="$best" -v b="$r" 'BEGIN { print (b > a ? b : a) }')
        sleep 0.1
    done
    echo "$best"
}

# wait_first_frame ID GREY: waits (bounded) until the window's top-left pixel is the panel grey.
# A window is mapped just before its first frame is presented, and without a compositor the X
# server can show it unpainted for that moment; a screenshot must not land there.
wait_first_frame() {
    local i
    for i in $(seq 100); do
        [ "$(window_pixels "$1" | awk '{print $1, $2, $3; exit}')" = "$2 $2 $2" ] && return 0
        sleep 0.05
    done
    return 0  # the checks that follow report what the window shows
}

# net_wm_icon ID: the raw _NET_WM_ICON values (widths, heights, ARGB words), or nothing.
net_wm_icon() {
    xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON 2>/dev/null |
        sed -n 's/^_NET_WM_ICON=//p'
}

# error_line_problem FILE: says what is wrong with FILE as the one error line ("Error: ", the
# rendering, a line feed), or nothing when it is right. A carriage return before the line feed
# counts as wrong: the line ends in a bare line feed, as on every other platform.
error_line_problem() {
    local file=$1
    [ "$(wc -l <"$file")" -eq 1 ] || {
        echo "$(wc -l <"$file") lines instead of one"
        return
    }
    [ "$(tail -c 1 "$file" | od -An -tx1 | tr -d ' ')" = 0a ] || {
        echo "the line does not end in a line feed"
        return
    }
    head -1 "$file" | grep -q '^Error: ' || {
        echo "the line does not start with \"Error: \""
        return
    }
    if grep -q $'\r' "$file"; then
        echo "the line ends in CR LF, not a bare line feed"
    fi
}
