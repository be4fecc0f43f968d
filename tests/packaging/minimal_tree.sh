# A minimal Debian tree (`debootstrap --variant=minbase RELEASE`) for the packaging tests, of the
# release this machine runs (12 bookworm, 13 trixie), whose libraries the .deb built here depends
# on: built once into a cache outside any build directory and copied afresh for every use, so the
# cached tree only ever holds what debootstrap put there. Sourced after tests/e2e/linux/lib.sh
# ($work). As root.
#   tree_release           "Debian 13 (trixie)", for messages
#   minimal_tree           the cached tree's path; built (a few minutes) when there is none
#   copy_tree BASE NAME    a copy under $work/trees/NAME, with /proc, this session's X socket
#                          directory (read-only) and the shared package downloads mounted
#   in_tree ROOT CMD...    CMD as root in the copy, with a clean environment
#   in_tree_apt ROOT ARGS...      apt-get ARGS there, one such at a time over the shared downloads
#   as_user_in ROOT        sets as_user: chroot's arguments for running a command there as nobody
#   release_trees          unmounts and deletes every copy
# $VELOMIRE_TEST_CACHE names the cache folder (default /var/cache/velomire-tests) and
# $VELOMIRE_DEBIAN_MIRROR the archive (default http://deb.debian.org/debian).

_tree_cache=${VELOMIRE_TEST_CACHE:-/var/cache/velomire-tests}
_tree_mirror=${VELOMIRE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
_tree_codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
tree_release="Debian $(. /etc/os-release && echo "$VERSION_ID") ($_tree_codename)"

in_tree() {
    local root=$1
    shift
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        /usr/sbin/chroot "$root" "$@"
}

# Sets as_user to chroot's arguments that run a command in ROOT as nobody, with only DISPLAY of
# this session's environment: /usr/sbin/chroot "${as_user[@]}" CMD...
as_user_in() {
    as_user=(--userspec=65534:65534 "$1" /usr/bin/env -i "DISPLAY=$DISPLAY" HOME=/nonexistent
        PATH=/usr/bin:/bin)
}

# Unmounts everything mounted at or below $1, deepest first.
_unmount_below() {
    local dir mounts
    dir=$(realpath -m "$1")
    mounts=$(awk -v d="$dir" '$2 == d || index($2, d "/") == 1 {print $2}' /proc/self/mounts |
        sort -r)
    for m in $mounts; do umount -l "$m" 2>/dev/null; done
}

# Deletes $1 once nothing is mounted below it; a mount that stays keeps the folder, since
# deleting through it would reach the mounted files (the X sockets, the package cache).
_delete_tree() {
    local dir=$1
    [ -e "$dir" ] || return 0
    _unmount_below "$dir"
    if awk -v d="$(realpath -m "$dir")" 'index($2, d "/") == 1 {found = 1} END {exit !found}' \
        /proc/self/mounts; then
        echo "still mounted below $dir; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

minimal_tree() {
    local tree=$_tree_cache/$_tree_codename-minbase lock partial stamp
    mkdir -p "$_tree_cache/apt-archives/partial" || return 1
    # One builder at a time, also across work trees and test runs; copies wait for it.
    exec {lock}>"$tree.lock"
    flock -w 1200 "$lock" || {
        echo "the minimal tree's lock stayed taken" >&2
        return 1
    }
    if [ ! -d "$tree" ]; then
        # A build that was cut short left its partial tree under another name: never used.
        for partial in "$tree".partial.*; do _delete_tree "$partial"; done
        partial=$(mktemp -d "$tree.partial.XXXXXX") || return 1
        chmod 755 "$partial"  # the tree's root directory, which every user must enter
        echo "building the minimal $tree_release tree (once): $tree" >&2
        if ! debootstrap --variant=minbase "$_tree_codename" "$partial" "$_tree_mirror" \
            >"$partial.log" 2>&1; then
            tail -n 20 "$partial.log" >&2
            _delete_tree "$partial"
            rm -f "$partial.log"
            return 1
        fi
        # As an installed system has them: the point releases' updates and security updates,
        # which the package's dependencies (taken from the build machine) may need.
        cat >"$partial/etc/apt/sources.list" <<EOF
deb $_tree_mirror $_tree_codename main
deb $_tree_mirror $_tree_codename-updates main
deb ${_tree_mirror%/debian}/debian-security $_tree_codename-security main
EOF
        rm -f "$tree.updated"
        in_tree "$partial" apt-get clean
        mv "$partial" "$tree" || return 1
        rm -f "$partial.log"
    fi
    # The package lists, at most a day old: older ones may name files the archive has replaced.
    stamp=$tree.updated
    if [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
        cp -L /etc/resolv.conf "$tree/etc/resolv.conf" 2>/dev/null
        if in_tree "$tree" apt-get update -q >"$_tree_cache/update.log" 2>&1; then
            touch "$stamp"
        else
            tail -n 5 "$_tree_cache/update.log" >&2
        fi
    fi
    exec {lock}>&-
    echo "$tree"
}

copy_tree() {
    local base=$1 root=$work/trees/$2 lock
    mkdir -p "$work/trees" || return 1
    exec {lock}>"$base.lock"
    flock -w 1200 "$lock" || return 1
    cp -a "$base" "$root" || return 1
    exec {lock}>&-
    cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
    # A copy lives for one test: dpkg need not wait for every file to reach the disk.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/velomire-tests-unsafe-io"
    mkdir -p "$root/tmp/.X11-unix" || return 1
    mount -t proc proc "$root/proc" &&
        mount --bind -o ro /tmp/.X11-unix "$root/tmp/.X11-unix" &&
        mount --bind "$_tree_cache/apt-archives" "$root/var/cache/apt/archives" || return 1
    echo "$root"
}

# apt-get in a copy, one at a time over the shared downloads (apt locks them for itself).
in_tree_apt() {
    local root=$1
    shift
    flock -w 1200 "$_tree_cache/apt-archives.lock" \
        env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        /usr/sbin/chroot "$root" apt-get "$@"
}

release_trees() {
    local root
    for root in "$work"/trees/*; do _delete_tree "$root"; done
}
