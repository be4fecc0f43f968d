# Virtual display + Wine environment for running the Windows build on Linux.
# Source it, then:
#   velomire_env_up      start Xvfb (24-bit, free display) and openbox, then velomire_wine_up
#   velomire_wine_up     on the display in $DISPLAY: export WINEPREFIX, WINEDEBUG and
#                        WINEDLLOVERRIDES, make sure the prefix exists, start a persistent wineserver
#   velomire_env_down    stop everything velomire_env_up started, by PID (call it from an EXIT trap)
#   velomire_start_xvfb [Xvfb args...]
#                        start one more Xvfb (scripts/lib/xvfb.sh)
# tests/e2e/win32/with-wine.sh wraps all of it around one command. Sourced by the scripts and by
# the Wine end-to-end tests alike.
#
# The prefix lives in the build tree (build/wineprefix unless VELOMIRE_WINEPREFIX says otherwise)
# and is reused between runs: making one costs about 15 s and 700 MB.

VELOMIRE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$VELOMIRE_ROOT/scripts/lib/openbox.sh"
: "${VELOMIRE_WINEPREFIX:=$VELOMIRE_ROOT/build/wineprefix}"

# Wine's own log lines off. Mono and Gecko installers off.
# Workaround(Wine): with the log lines on, Debian's wine wrapper also prints a "wine32 is missing"
# hint on stderr, and fails outright when stderr is closed.
VELOMIRE_WINEDEBUG=-all
VELOMIRE_WINEDLLOVERRIDES="mscoree,mshtml="

_velomire_started_pids=()

velomire_log() { printf '%s\n' "with-wine: $*" >&2; }
. "$VELOMIRE_ROOT/scripts/lib/xvfb.sh"

# A window manager gives the window a frame with a title bar, activation, _NET_WM_ICON and a
# graceful Alt+F4.
# Workaround(Wine): without one, it also stalls about 2 s in every DestroyWindow.
_velomire_start_openbox() {
    openbox --sm-disable >"$_velomire_tmp/openbox.log" 2>&1 &
    _velomire_openbox_pid=$!
    _velomire_started_pids+=("$_velomire_openbox_pid")
    velomire_wait_for_openbox "$_velomire_openbox_pid" && return 0
    velomire_log "openbox did not start:"
    cat "$_velomire_tmp/openbox.log" >&2
    return 1
}

# Creates the prefix once. Its first start prints Wine's own notices on stderr, which is why it is
# a step of its own and never part of a test's run.
_velomire_prepare_prefix() {
    local prefix=$VELOMIRE_WINEPREFIX
    [ -f "$prefix/.velomire-ready" ] && return 0
    if [ -e "$prefix" ]; then
        if [ -f "$prefix/.velomire-creating" ]; then
            rm -rf "$prefix"  # left half-made by an interrupted run
        else
            velomire_log "$prefix exists but was not made here; remove it or set VELOMIRE_WINEPREFIX"
            return 1
        fi
    fi
    velomire_log "creating the Wine prefix $prefix (once, about 15 s)"
    mkdir -p "$prefix" && touch "$prefix/.velomire-creating" || return 1
    local log=$_velomire_tmp/wineboot.log
    # No menu entries or file associations written into $HOME while the prefix is made.
    if ! WINEDLLOVERRIDES="$VELOMIRE_WINEDLLOVERRIDES;winemenubuilder.exe=d" \
        timeout 300 wineboot -i >"$log" 2>&1; then
        velomire_log "wineboot failed:"
        cat "$log" >&2
        return 1
    fi
    # A crashing program would otherwise open winedbg's dialog and hang the test until its timeout;
    # with the dialog off it prints a backtrace and exits.
    if ! timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog \
        /t REG_DWORD /d 0 /f >>"$log" 2>&1; then
        velomire_log "could not turn off the crash dialog:"
        cat "$log" >&2
        return 1
    fi
    timeout 120 wineserver -w
    rm -f "$prefix/.velomire-creating"
    touch "$prefix/.velomire-ready"
}

_velomire_make_tmp() {
    [ -n "${_velomire_tmp:-}" ] && return 0
    _velomire_tmp=$(mktemp -d "${TMPDIR:-/tmp}/velomire-env.XXXXXX")
}

velomire_env_up() {
    _velomire_make_tmp || return 1
    velomire_start_xvfb || return 1
    export DISPLAY=$VELOMIRE_XVFB_DISPLAY
    _velomire_start_openbox || return 1
    velomire_wine_up
}

velomire_wine_up() {
    _velomire_make_tmp || return 1
    export WINEPREFIX=$VELOMIRE_WINEPREFIX
    export WINEDEBUG=$VELOMIRE_WINEDEBUG
    export WINEDLLOVERRIDES=$VELOMIRE_WINEDLLOVERRIDES
    _velomire_prepare_prefix || return 1
    # Workaround(Wine): a persistent wineserver and one throw-away program, since the first Wine
    # process after a cold start takes about a second longer than every later one, and that
    # second belongs to no test.
    # A server already running for this prefix belongs to another run: use it, leave it alone.
    if wineserver -p >/dev/null 2>&1; then
        _velomire_wineserver_started=1
    else
        velomire_log "a wineserver already runs for $WINEPREFIX; sharing it"
    fi
    timeout 120 wine cmd /c exit 0 >/dev/null 2>&1
    export VELOMIRE_WINE_ENV=1
}

velomire_env_down() {
    local pid i
    if [ -n "${_velomire_wineserver_started:-}" ]; then
        WINEPREFIX=$VELOMIRE_WINEPREFIX timeout 30 wineserver -k >/dev/null 2>&1
        WINEPREFIX=$VELOMIRE_WINEPREFIX timeout 30 wineserver -w >/dev/null 2>&1
        _velomire_wineserver_started=
    fi
    # Newest first: openbox before the display it runs on.
    for ((i = ${#_velomire_started_pids[@]} - 1; i >= 0; i--)); do
        pid=${_velomire_started_pids[i]}
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    _velomire_started_pids=()
    [ -n "${_velomire_tmp:-}" ] && rm -rf "$_velomire_tmp"
    _velomire_tmp=
}
