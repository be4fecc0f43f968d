#!/bin/bash
# scripts/package without nsis or lintian names the package to install and fails at once,
# before building anything.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(mktemp -d /tmp/velomire-path.XXXXXX)
trap 'rm -rf "$bin"' EXIT
# Every command there is, except the two.
ln -sf /usr/bin/* "$bin/"
rm -f "$bin/makensis" "$bin/lintian"
out=$(PATH=$bin "$root/scripts/package" 2>&1)
status=$?
failed=0
expect() {
    if grep -qF "$1" <<<"$out"; then echo "ok: says \"$1\""; else echo "FAIL: no \"$1\" in: $out"; failed=1; fi
}
expect "makensis is missing: install the Debian package nsis"
expect "lintian is missing: install the Debian package lintian"
[ $status -ne 0 ] && echo "ok: status $status" || { echo "FAIL: status 0"; failed=1; }
grep -q building <<<"$out" && { echo "FAIL: it started building: $out"; failed=1; }
exit $failed
