#!/bin/bash
# The .deb on a minimal Debian of this machine's release (`debootstrap --variant=minbase`, no
# desktop, no GPU driver), as a new user meets it, in two fresh copies of a cached tree:
#   1. `apt-get install ./velomire_….deb` (recommends on): the program, started in the tree on
#      this session's display, shows its first frame (mapped, titled, the panel painted) and
#      closes cleanly;
#   2. `apt-get install --no-install-recommends`: every library the program links or opens by
#      name is there, and it shows its first frame too; with the OpenGL drivers then taken out of
#      the tree, it prints one line that says what to install (none of the drivers' loader
#      messages) and exits 1.
# Needs root (debootstrap, chroot, mounts) and Debian's archive; runs inside
# tests/e2e/x11/session.sh --wm. The tree is cached in $VELOMIRE_TEST_CACHE (default
# /var/cache/velomire-tests), outside any build directory, with the packages apt downloads.
#   deb_minimal_test.sh BUILD_DIR APP_ID VERSION
VELOMIRE=${VELOMIRE:-unused} VELOMIRE_APP_ID=$2 VELOMIRE_VERSION=$3
build=$1
here_packaging=$(cd "$(dirname "$0")" && pwd)
. "$here_packaging/../e2e/x11/lib.sh"
. "$here_packaging/../../packaging/package_lib.sh"
. "$here_packaging/minimal_tree.sh"

if [ "$(id -u)" != 0 ]; then
    echo "skipped: installing into a minimal tree needs root (debootstrap, chroot, mounts)"
    exit 77
fi
velomire_need_tool debootstrap debootstrap || exit 1

# The copies live under $work; they are unmounted before anything is deleted (see minimal_tree.sh).
trap 'cleanup_app; release_trees; rm -rf --one-file-system "$work"' EXIT

deb=$(velomire_make_deb "$build" "$work/packages") || {
    fail "making the .deb"
    finish
}
check "the package declares the GLX library it opens by name" \
    bash -c "dpkg-deb -f '$deb' Depends | grep -qw libglx0"
check "the package recommends Mesa's drivers" \
    bash -c "dpkg-deb -f '$deb' Recommends | grep -qw libgl1-mesa-dri"

base=$(minimal_tree) || {
    fail "no minimal $tree_release tree"
    finish
}

# install_copy NAME [APT-OPTION...]: a fresh copy of the tree with the .deb installed by apt-get;
# prints its root.
install_copy() {
    local name=$1 root
    shift
    root=$(copy_tree "$base" "$name" --host-display) || return 1
    cp "$deb" "$root/tmp/" || return 1
    if ! in_tree_apt "$root" install -y -q "$@" "/tmp/$(basename "$deb")" \
        >"$work/apt-$name.log" 2>&1; then
        tail -n 20 "$work/apt-$name.log" >&2
        return 1
    fi
    echo "$root"
}

expect_first_frame_and_clean_close() {  # expect_first_frame_and_clean_close ROOT WHAT
    local s
    as_user_in "$1"
    VELOMIRE=/usr/sbin/chroot
    start_app "${as_user[@]}" /usr/bin/velomire
    s=$(wait_for_panel 27,27,27)
    check "$2: the window is mapped as \"Velomire\" with its panel painted ($s)" \
        [ "$(echo "$s" | field panel)" = 27,27,27 ]
    check "$2: the spinner is drawn on it" [ "$(echo "$s" | field arc)" != 27,27,27 ]
    close_app_expecting_success
}

# 1. As users install: recommends on.
if root=$(install_copy recommends); then
    pass "apt-get install of the .deb in a minimal tree"
    expect_first_frame_and_clean_close "$root" "recommends on"
    # Downloads the archive no longer serves leave the shared cache.
    in_tree_apt "$root" -q autoclean >/dev/null 2>&1
else
    fail "apt-get install of the .deb in a minimal tree"
fi
release_trees

# 2. Without recommends: what the program opens has to come from Depends alone.
if root=$(install_copy bare --no-install-recommends); then
    pass "apt-get install --no-install-recommends of the .deb"
    program=$root/usr/bin/velomire
    missing=$(in_tree "$root" ldd /usr/bin/velomire | grep 'not found')
    check "every library the program links is installed ($missing)" [ -z "$missing" ]
    # The names the program passes to dlopen are in it as text: the GLX library, with libGL as
    # the fallback of systems without the vendor-neutral one, and nothing else.
    glx_installed() { in_tree "$root" ldconfig -p | grep -qE '^[[:space:]]+(libGLX\.so\.0|libGL\.so\.1) '; }
    check "the GLX library the program opens by name is installed" glx_installed
    opened=$(strings -a "$program" | grep -E '^lib[A-Za-z0-9_+-]+\.so\.[0-9]+$' |
        grep -vxF -f <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') |
        grep -vxF -e libGLX.so.0 -e libGL.so.1)
    check "the program opens no other library by name (found: $opened)" [ -z "$opened" ]
    expect_first_frame_and_clean_close "$root" "no recommends"

    # No OpenGL driver at all: the packages stay, their drivers go: Mesa 22's DRI modules, and
    # Mesa 25's drivers, one library (libgallium) that its EGL and GLX libraries link.
    rm -rf --one-file-system "$root/usr/lib/x86_64-linux-gnu/dri" \
        "$root"/usr/lib/x86_64-linux-gnu/libgallium-*.so
    as_user_in "$root"
    status=0
    timeout 30 /usr/sbin/chroot "${as_user[@]}" /usr/bin/velomire >"$work/stdout" \
        2>"$work/stderr" || status=$?
    check "no driver: exit status 1 (got $status)" [ "$status" -eq 1 ]
    check "no driver: one line on standard error ($(head -c 800 "$work/stderr"))" \
        [ "$(wc -l <"$work/stderr")" -eq 1 ]
    check "no driver: the line says what to install" grep -qE \
        '^Error: no OpenGL driver found \(install libgl1-mesa-dri or your GPU.s driver; EGL: .+; GLX: .+\)$' \
        "$work/stderr"
    check "no driver: nothing on standard output" [ ! -s "$work/stdout" ]
    check "no driver: no window was shown" \
        [ -z "$(xdotool search --onlyvisible --name '^Velomire$' 2>/dev/null)" ]
else
    fail "apt-get install --no-install-recommends of the .deb"
fi
finish
