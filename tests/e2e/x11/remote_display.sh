# A display as `ssh -X` hands it out: an Xvfb that listens on TCP and admits only the holders of
# its cookies. A client with the trusted cookie sees every extension; one with the untrusted cookie
# that ssh -X hands out without ForwardX11Trusted sees only BIG-REQUESTS and XC-MISC (no XKB, GLX,
# MIT-SHM or RandR). Sourced by session.sh --remote, which keeps a scratch folder in $dir, and by
# remote_link.sh for remote_authorise.
#
# After remote_xvfb_auth, the Xvfb's start and remote_xvfb_cookies:
#   DISPLAY, XAUTHORITY                  the local connection with the trusted cookie, for the
#                                        tests' own tools (xdotool's XTEST, openbox, screenshots);
#                                        DISPLAY=127.0.0.1:N reaches the server over TCP with it;
#   VELOMIRE_REMOTE_DISPLAY              127.0.0.1:N, the same server over TCP;
#   VELOMIRE_REMOTE_XAUTHORITY           an authority file holding only the untrusted cookie;
#   VELOMIRE_REMOTE_PORT                 the server's TCP port (6000 + N).
# A test runs the program as the untrusted client with
#   app_env+=(DISPLAY="$VELOMIRE_REMOTE_DISPLAY" XAUTHORITY="$VELOMIRE_REMOTE_XAUTHORITY")

# remote_xvfb_auth: makes the trusted cookie and sets remote_xvfb_args, the Xvfb arguments that
# listen on TCP and admit that cookie.
remote_xvfb_auth() {
    # The server admits whatever cookies its authority file holds, whatever display they name;
    # the trusted one is written again under the real number once the server has chosen it.
    mcookie >"$dir/trusted.cookie"
    xauth -q -f "$dir/server.auth" add :0 . "$(cat "$dir/trusted.cookie")" 2>/dev/null
    remote_xvfb_args=(-listen tcp -auth "$dir/server.auth")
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
    export VELOMIRE_REMOTE_PORT=$((6000 + n))
}

# remote_authorise M: both cookies also for display number M, a relay in front of the server
# (127.0.0.1:M and :M are one entry: a client looks up a loopback address as the local host).
remote_authorise() {
    local file cookie
    for file in "$XAUTHORITY" "$VELOMIRE_REMOTE_XAUTHORITY"; do
        cookie=$(xauth -f "$file" list | awk 'NR == 1 {print $3}')
        xauth -q -f "$file" add ":$1" . "$cookie" 2>/dev/null
    done
}
