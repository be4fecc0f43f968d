#!/bin/bash
# scripts/deps.sh's installer against this machine's package lists, with apt-get (and sudo)
# replaced by stand-ins that only record their calls:
#   - a group whose packages are all installed calls apt-get not at all;
#   - a name the release's lists lack is named with the release (and where it is listed), and
#     nothing is installed: apt-get is only asked to refresh the lists;
#   - only the missing packages are installed.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(mktemp -d /tmp/velomire-deps.XXXXXX)
trap 'rm -rf "$bin"' EXIT
for tool in apt-get sudo; do
    printf '#!/bin/sh\n[ "$(basename "$0")" = sudo ] && exec "$@"\necho "$*" >>"%s/calls"\n' \
        "$bin" >"$bin/$tool"
    chmod +x "$bin/$tool"
done
failed=0
expect() {  # expect WHAT COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1" >&2; failed=1; fi
}
# install GROUP-CONTENTS...: runs the installer on one group holding those packages.
install() {
    rm -f "$bin/calls"
    touch "$bin/calls"
    out=$(PATH=$bin:$PATH bash -c '. "$1/scripts/deps.sh"; shift
        VELOMIRE_PACKAGES_RUN=("$@"); velomire_install_deps run' _ "$root" "$@" 2>&1)
    status=$?
}
installed=$(dpkg-query -W -f='${Package}\n' coreutils bash)
release=$(. /etc/os-release && echo "$PRETTY_NAME")

install $installed
expect "nothing missing: status 0 ($status), no apt-get call ($(cat "$bin/calls"))" \
    test $status = 0 -a ! -s "$bin/calls"

install $installed velomire-no-such-package
expect "an unknown name fails the install (status $status)" test $status != 0
expect "it names the package and the release: $out" \
    grep -qF "$release has no package velomire-no-such-package (named in scripts/deps.sh)" <<<"$out"
expect "apt-get only refreshed the lists: $(cat "$bin/calls")" \
    test "$(cat "$bin/calls")" = "update -qq"

# A package the lists offer that this machine lacks; on a machine with every one of these, the
# case is skipped.
absent=
for pkg in hello cowsay sl; do
    [ -z "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep ' installed$')" ] &&
        [ -n "$(apt-cache show "$pkg" 2>/dev/null)" ] && absent=$pkg && break
done
if [ -n "$absent" ]; then
    install $installed "$absent"
    expect "only the missing package is installed: $(tail -n 1 "$bin/calls")" \
        test "$status" = 0 -a "$(tail -n 1 "$bin/calls")" = "install -y -qq $absent"
fi
exit $failed
