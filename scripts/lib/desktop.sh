# Sourced by scripts/run and tests/e2e/x11/show.sh: whether the Linux program, started from here,
# opens its window on a desktop, decided as the program decides (src/linux/window_system.*).
#   velomire_linux_desktop   true when it would: VELOMIRE_WINDOW_SYSTEM=x11 needs DISPLAY; any
#                            other value forces Wayland, or is refused, and the program says which
#                            itself; unset or empty, a Wayland compositor that answers, else DISPLAY
#   velomire_wayland_answers true when WAYLAND_SOCKET is an open socket, or else a compositor
#                            accepts a connection on WAYLAND_DISPLAY (a path, or a name in
#                            XDG_RUNTIME_DIR)

velomire_wayland_answers() {
    local socket=${WAYLAND_SOCKET:-} name=${WAYLAND_DISPLAY:-} path
    # libwayland takes WAYLAND_SOCKET first, and then nothing else.
    if [ -n "$socket" ]; then
        case $socket in *[!0-9]*) return 1 ;; esac
        [ -S "/proc/self/fd/$socket" ]
        return
    fi
    [ -n "$name" ] || return 1
    case $name in
    /*) path=$name ;;
    *)
        [ -n "${XDG_RUNTIME_DIR:-}" ] || return 1
        path=$XDG_RUNTIME_DIR/$name
        ;;
    esac
    [ -S "$path" ] || return 1
    # A socket left behind by a compositor that has gone refuses the connection. perl-base is
    # Essential on Debian, so this needs no package of its own.
    perl -MIO::Socket::UNIX -e 'exit(IO::Socket::UNIX->new(Peer => $ARGV[0]) ? 0 : 1)' \
        "$path" 2>/dev/null
}

velomire_linux_desktop() {
    case ${VELOMIRE_WINDOW_SYSTEM:-} in
    '') velomire_wayland_answers || [ -n "${DISPLAY:-}" ] ;;
    x11) [ -n "${DISPLAY:-}" ] ;;
    *) return 0 ;;
    esac
}
