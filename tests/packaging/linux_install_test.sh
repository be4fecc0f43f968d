#!/bin/bash
# `cmake --install` into a temporary prefix gives a desktop everything it needs, with fixed modes
# whatever the umask, and the program starts from there. Runs inside tests/e2e/x11/session.sh --wm.
#   linux_install_test.sh BUILD_DIR APP_ID VERSION
VELOMIRE=${VELOMIRE:-unused} VELOMIRE_APP_ID=$2 VELOMIRE_VERSION=$3
build=$1
. "$(dirname "$0")/../e2e/x11/lib.sh"
. "$(dirname "$0")/lib.sh"

prefix=$work/prefix
# umask 002 (group-writable) must not reach the installed modes.
if ! (umask 002 && cmake --install "$build" --prefix "$prefix") >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "cmake --install"
    finish
fi
check_installed_tree "$prefix"
check_installed_program_runs "$prefix"
finish
