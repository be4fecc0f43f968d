# A display as `ssh -X` hands it out without ForwardX11Trusted: an Xvfb that listens on TCP and
# admits an untrusted cookie, whose clients see only BIG-REQUESTS and XC-MISC (no XKB, GLX,
# MIT-SHM or RandR). Sourced by session.sh --remote; usable by any session script that keeps the
# Xvfb's process id in xvfb_pid and a scratch folder in $dir.
#
# After remote_xvfb_start and remote_xvfb_cookies:
#   DISPLAY, XAUTHORITY                  the local, trusted connection, for the tests' own tools
#                                        (xdotool's XTEST, openbox, screenshots);
#   VELOMIRE_REMOTE_DISPLAY              127.0.0.1:N, the same server over TCP;
#   VELOMIRE_REMOTE_XAUTHORITY           an authority file holding only the untrusted cookie;
#   VELOMIRE_REMOTE_COOKIE               that cookie in hex, for a relay on another display number
#                                        (`xauth -f FILE add 127.0.0.1:M . $VELOMIRE_REMOTE_COOKIE`);
#   VELOMIRE_REMOTE_PORT                 the server's TCP port (6000 + N).
# A test runs the program as the untrusted client with
#   app_env+=(DISPLAY="$VELOMIRE_REMOTE_DISPLAY" XAUTHORITY="$VELOMIRE_REMOTE_XAUTHORITY")

# remote_xvfb_start DISPLAY_FILE [XVFB ARGS...]: starts the server in the background (xvfb_pid),
# which writes its display number to DISPLAY_FILE once it listens.
remote_xvfb_start() {
    local display_file=$1
    shift
    # The server admits whatever cookies its authority file holds, whatever display they name;
    # the trusted one is written again under the real number once the server has chosen it.
    mcookie >"$dir/trusted.cookie"
    xauth -q -f "$dir/server.auth" add :0 . "$(cat "$dir/trusted.cookie")" 2>/dev/null
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -listen tcp -auth "$dir/server.auth" -noreset "$@" \
        3>"$display_file" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
}

# remote_xvfb_cookies N: the trusted authority for the tests' tools and the untrusted one for the
# program, both for display N; exports the variables above.
remote_xvfb_cookies() {
    local n=$1
    export DISPLAY=":$n" XAUTHORITY="$dir/trusted.auth"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$(cat "$dir/trusted.cookie")" 2>/dev/null
    # `generate` asks the server for a cookie over the trusted connection.
    if ! xauth -q -f "$dir/untrusted.auth" generate "127.0.0.1:$n" . untrusted timeout 0 \
        2>"$dir/xauth.log"; then
        echo "remote_display.sh: no untrusted cookie from the server" >&2
        cat "$dir/xauth.log" >&2
        return 1
    fi
    export VELOMIRE_REMOTE_DISPLAY="127.0.0.1:$n"
    export VELOMIRE_REMOTE_XAUTHORITY="$dir/untrusted.auth"
    VELOMIRE_REMOTE_COOKIE=$(xauth -f "$dir/untrusted.auth" list | awk 'NR == 1 {print $3}')
    export VELOMIRE_REMOTE_COOKIE
    export VELOMIRE_REMOTE_PORT=$((6000 + n))
}
