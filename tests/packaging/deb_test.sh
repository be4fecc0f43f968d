#!/bin/bash
# The .deb: lintian finds no errors, it holds the same files as `cmake --install`, and unpacked
# into a temporary root the program runs from there. Runs inside tests/e2e/x11/session.sh --wm.
#   deb_test.sh BUILD_DIR APP_ID VERSION
VELOMIRE=${VELOMIRE:-unused} VELOMIRE_APP_ID=$2 VELOMIRE_VERSION=$3
build=$1
here_packaging=$(cd "$(dirname "$0")" && pwd)
. "$here_packaging/../e2e/x11/lib.sh"
. "$here_packaging/lib.sh"
. "$here_packaging/../../packaging/package_lib.sh"

deb=$(velomire_make_deb "$build" "$work/packages") || {
    fail "making the .deb"
    finish
}
check "the package is named velomire_${VELOMIRE_VERSION}_amd64.deb" \
    [ "$(basename "$deb")" = "velomire_${VELOMIRE_VERSION}_amd64.deb" ]
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>/dev/null
check "lintian reports no errors" bash -c "! grep '^E:' '$work/lintian'"
grep '^[EW]:' "$work/lintian" | sed 's/^/  lintian: /'
check "it depends on the X11 and EGL libraries (dpkg-shlibdeps)" \
    bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libx11-6' && dpkg-deb -f '$deb' Depends | grep -q libegl1"

cmake --install "$build" --prefix "$work/prefix" >/dev/null 2>&1
check "dpkg-deb -c lists the files cmake --install makes" \
    diff <(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | sort)

dpkg -x "$deb" "$work/root"
check_installed_tree "$work/root/usr"
check_installed_program_runs "$work/root/usr"
finish
