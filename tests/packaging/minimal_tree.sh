# Minimal Debian trees (`debootstrap --variant=minbase RELEASE`) for the tests that meet the
# program as a new user would. A tree is built once into a cache outside any build directory,
# taken into use only once it is complete (see _tree_current) and never changed after: every use
# is a throw-away copy (an overlay over the cached tree), so a cached tree only ever holds what
# its maker put there. Sourced after tests/e2e/linux/lib.sh ($work). As root.
#   minimal_tree [RELEASE]        the cached tree of RELEASE (default: this machine's, whose
#                                 libraries a .deb built here depends on); built (a minute or so)
#                                 when there is none or the one there is not whole
#   tree_release                  this machine's release, "Debian 13 (trixie)", for messages
#   furnished_tree RELEASE SRC    the minimal tree with every package of SRC's test command,
#                                 installed by SRC's scripts/deps.sh itself; one per content of
#                                 its package lists, built (several minutes) when missing
#   copy_tree BASE NAME [--host-display]
#                                 a copy under $work/trees/NAME, with /proc, /sys (read-only) and
#                                 a /dev/shm and /dev/pts of its own; --host-display adds this
#                                 session's X socket directory, read-only (the copy then runs no X
#                                 server of its own)
#   clone_into ROOT SRC           a clone of the commit checked out in SRC, at the same path in ROOT
#   in_tree ROOT CMD...           CMD as root in the copy, with a clean environment
#   in_tree_apt ROOT ARGS...      apt-get ARGS there, after an update when the copy's package
#                                 lists are a day old (older ones may name files the archive has
#                                 replaced)
#   as_user_in ROOT               sets as_user: chroot's arguments for running a command there as nobody
#   release_trees                 unmounts and deletes every copy
# The packages apt downloads in any copy are kept, one folder per release, for every later copy:
# each copy reads them through an overlay of its own (so copies never wait for each other's apt)
# and what it downloaded joins them when it is released.
# $VELOMIRE_TEST_CACHE names the cache folder (default /var/cache/velomire-tests) and
# $VELOMIRE_DEBIAN_MIRROR the archive (default http://deb.debian.org/debian).

_tree_cache=${VELOMIRE_TEST_CACHE:-/var/cache/velomire-tests}
_tree_mirror=${VELOMIRE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
_tree_codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
tree_release="Debian $(. /etc/os-release && echo "$VERSION_ID") ($_tree_codename)"
_tree_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8
    DEBIAN_FRONTEND=noninteractive)

in_tree() {
    local root=$1
    shift
    "${_tree_env[@]}" /usr/sbin/chroot "$root" "$@"
}

# Sets as_user to chroot's arguments that run a command in ROOT as nobody, with only DISPLAY of
# this session's environment: /usr/sbin/chroot "${as_user[@]}" CMD...
as_user_in() {
    as_user=(--userspec=65534:65534 "$1" /usr/bin/env -i "DISPLAY=$DISPLAY" HOME=/nonexistent
        PATH=/usr/bin:/bin)
}

# Whether an overlay mounted anywhere has $1 as one of its layers: a copy stands on it.
_tree_stood_on() {
    awk -v d="$(realpath -m "$1")" '
        $3 == "overlay" {
            n = split($4, options, ",")
            for (i = 1; i <= n; i++) {
                sub(/^[a-z]+=/, "", options[i])
                m = split(options[i], layers, ":")
                for (j = 1; j <= m; j++) if (layers[j] == d) found = 1
            }
        }
        END {exit !found}' /proc/self/mounts
}

# Whether anything is mounted at or below $1.
_mounted_below() {
    awk -v d="$(realpath -m "$1")" '$2 == d || index($2, d "/") == 1 {found = 1}
        END {exit !found}' /proc/self/mounts
}

# Unmounts everything mounted at or below $1, deepest first.
_unmount_below() {
    local dir mounts m
    dir=$(realpath -m "$1")
    mounts=$(awk -v d="$dir" '$2 == d || index($2, d "/") == 1 {print $2}' /proc/self/mounts |
        sort -r)
    for m in $mounts; do umount -l "$m" 2>/dev/null; done
}

# Deletes $1 once nothing is mounted below it; a mount that stays keeps the folder, since
# deleting through it would reach the mounted files (the host's X sockets).
_delete_tree() {
    local dir=$1
    [ -e "$dir" ] || return 0
    _unmount_below "$dir"
    if _mounted_below "$dir"; then
        echo "still mounted below $dir; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

# Whether TREE is a whole minimal tree of RELEASE: debootstrap finished (it deletes its own
# folder last), apt is there and the release is the one asked for.
_tree_whole() {
    [ -d "$1" ] && [ ! -e "$1/debootstrap" ] && [ -x "$1/usr/bin/apt-get" ] &&
        grep -qx "VERSION_CODENAME=$2" "$1/usr/lib/os-release" 2>/dev/null
}

# A cached tree NAME is a folder NAME.XXXXXX, built in place and named in the file NAME.current
# only once it is complete. Folders are never renamed, since a copy names the folder it stands on
# by its path: a newer tree of the same name takes over without disturbing them.

# _tree_lock NAME: takes the cache's lock of NAME (one builder of a tree at a time, also across
# work trees and test runs; its users wait for it) and sets _tree_lock_fd; _tree_unlock drops it.
_tree_lock() {
    mkdir -p "$_tree_cache" || return 1
    exec {_tree_lock_fd}>"$_tree_cache/$1.lock"
    flock -w 3600 "$_tree_lock_fd" || {
        echo "the cache's lock $1 stayed taken" >&2
        return 1
    }
}
_tree_unlock() { exec {_tree_lock_fd}>&-; }

# _tree_current NAME: the folder NAME.current names, if it is there.
_tree_current() {
    local folder
    folder=$(cat "$_tree_cache/$1.current" 2>/dev/null) && [ -n "$folder" ] &&
        [ -d "$_tree_cache/$folder" ] && echo "$_tree_cache/$folder"
}

# _tree_make_current NAME FOLDER
_tree_make_current() {
    echo "${2##*/}" >"$_tree_cache/$1.current.$$" &&
        mv -f "$_tree_cache/$1.current.$$" "$_tree_cache/$1.current"
}

# _tree_prune NAME: deletes the folders of NAME that are not current and that no copy stands on:
# those of builds cut short (with what they left mounted and beside them), and older trees.
# Under NAME's lock, so no build of it is under way.
_tree_prune() {
    local current folder
    current=$(_tree_current "$1")
    for folder in "$_tree_cache/$1".??????; do
        [ -d "$folder" ] && [ "$folder" != "$current" ] && ! _tree_stood_on "$folder" &&
            _delete_tree "$folder" && _delete_tree "$folder.scratch" && rm -f "$folder.log"
    done
    # Caches made before trees were named current kept the tree as NAME itself.
    [ -d "$_tree_cache/$1" ] && ! _tree_stood_on "$_tree_cache/$1" &&
        _delete_tree "$_tree_cache/$1" && rm -f "$_tree_cache/$1.updated"
    return 0
}

# What every tree of the cache has: the release's point updates and security updates, which the
# packages installed there (or their dependencies, taken from the build machine) may need.
_tree_sources() {
    cat >"$1/etc/apt/sources.list" <<EOF
deb $_tree_mirror $2 main
deb $_tree_mirror $2-updates main
deb ${_tree_mirror%/debian}/debian-security $2-security main
EOF
}

# _tree_build_minimal RELEASE PARTIAL: debootstrap, then the package lists.
_tree_build_minimal() {
    local release=$1 partial=$2
    chmod 755 "$partial"  # the tree's root directory, which every user must enter
    if debootstrap --variant=minbase "$release" "$partial" "$_tree_mirror" >"$partial.log" 2>&1 &&
        _tree_sources "$partial" "$release" && cp -L /etc/resolv.conf "$partial/etc/resolv.conf" &&
        in_tree "$partial" apt-get update -q >>"$partial.log" 2>&1 &&
        in_tree "$partial" apt-get clean && _tree_whole "$partial" "$release"; then
        rm -f "$partial.log"
        return 0
    fi
    tail -n 20 "$partial.log" >&2
    rm -f "$partial.log"
    return 1
}

# _tree_take NAME RELEASE WHAT BUILD ARG...: sets tree to the cached tree NAME of RELEASE, built
# first with `BUILD ARG... FOLDER` (WHAT says what for) when there is none or it is not whole; tree
# is empty when that build failed. Under NAME's lock, which the caller holds.
_tree_take() {
    local name=$1 release=$2 what=$3 partial
    shift 3
    tree=$(_tree_current "$name")
    _tree_whole "$tree" "$release" && return 0
    [ -n "$tree" ] && echo "the cached tree $tree is not whole: building it again" >&2
    tree=
    partial=$(mktemp -d "$_tree_cache/$name.XXXXXX") || return 1
    echo "building $what (once): $partial" >&2
    "$@" "$partial" && _tree_make_current "$name" "$partial" && tree=$partial
}

minimal_tree() {
    local release=${1:-$_tree_codename} name tree
    name=$release-minbase
    _tree_lock "$name" || return 1
    _tree_take "$name" "$release" "the minimal $release tree" _tree_build_minimal "$release"
    _tree_prune "$name"
    _tree_unlock
    [ -n "$tree" ] && echo "$tree"
}

# The package lists of SRC's test command (every group's, PACKAGES files included), as one key:
# what a furnished tree was made from.
_tree_packages_key() {
    bash -c '. "$1/scripts/deps.sh" && declare -p ${!VELOMIRE_PACKAGES@}' _ "$1" |
        sha256sum | cut -c1-16
}

# _tree_furnish SRC BASE PARTIAL: BASE's files, then what the test command installs on a new
# machine, installed by SRC's scripts/deps.sh.
_tree_furnish() {
    local src=$1 base=$2 partial=$3 status=0
    cp -a "$base/." "$partial/" && _tree_unsafe_io "$partial" &&
        _tree_mount "$partial" "$partial.scratch" && clone_into "$partial" "$src" || status=1
    if [ $status = 0 ] && ! in_tree "$partial" "$src/scripts/deps.sh" >"$partial.log" 2>&1; then
        tail -n 20 "$partial.log" >&2
        status=1
    fi
    _tree_release "$partial" "$partial.scratch"
    rm -f "$partial.log"
    [ $status = 0 ] || return 1
    in_tree "$partial" apt-get clean
    sync -f "$partial"
    rm -f "$partial/etc/dpkg/dpkg.cfg.d/velomire-tests-unsafe-io"
    rm -rf --one-file-system "${partial:?}${src:?}" "$partial/tmp/"* "$partial/tmp/".[!.]*
    (cd "$partial" && rmdir -p "$(dirname "${src#/}")" 2>/dev/null)
    return 0
}

furnished_tree() {
    local release=$1 src=$2 base name tree pointer
    base=$(minimal_tree "$release") || return 1
    name=$release-furnished-$(_tree_packages_key "$src")
    _tree_lock "$release-furnished" || return 1
    _tree_take "$name" "$release" "the $release tree with the test command's packages" \
        _tree_furnish "$src" "$base"
    [ -n "$tree" ] && touch "$_tree_cache/$name.current"  # used now: see below
    _tree_prune "$name"
    # Trees of other package lists go once no run has used them for a day.
    for pointer in "$_tree_cache/$release"-furnished-*.current; do
        [ -f "$pointer" ] && [ "$pointer" != "$_tree_cache/$name.current" ] &&
            [ -n "$(find "$pointer" -mmin +1440)" ] && rm -f "$pointer" &&
            _tree_prune "$(basename "$pointer" .current)"
    done
    _tree_unlock
    [ -n "$tree" ] && echo "$tree"
}

# _tree_mount ROOT SCRATCH [--host-display]: what a program run in ROOT needs of the system, and
# the release's kept downloads under an overlay whose changes go to SCRATCH.
_tree_mount() {
    local root=$1 scratch=$2 downloads release
    release=$(sed -n 's/^VERSION_CODENAME=//p' "$root/usr/lib/os-release")
    downloads=$_tree_cache/downloads/${release:?}
    mkdir -p "$downloads" "$scratch/downloads" "$scratch/downloads.work" "$root/dev/shm" \
        "$root/dev/pts" "$root/tmp/.X11-unix" || return 1
    chmod 1777 "$root/tmp/.X11-unix"
    mount -t proc proc "$root/proc" &&
        mount -t sysfs -o ro sysfs "$root/sys" &&
        mount -t tmpfs -o mode=1777 shm "$root/dev/shm" &&
        mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" &&
        mount -t overlay overlay -o \
            "lowerdir=$downloads,upperdir=$scratch/downloads,workdir=$scratch/downloads.work" \
            "$root/var/cache/apt/archives" || return 1
    if [ "${3:-}" = --host-display ]; then
        mount --bind -o ro /tmp/.X11-unix "$root/tmp/.X11-unix" || return 1
    fi
}

# _tree_release ROOT SCRATCH: unmounts what _tree_mount mounted; the packages downloaded there
# join the release's kept ones, each under its own name only once it is whole.
_tree_release() {
    local root=$1 scratch=$2 release deb name
    release=$(sed -n 's/^VERSION_CODENAME=//p' "$root/usr/lib/os-release" 2>/dev/null)
    _unmount_below "$root"
    if [ -n "$release" ] && [ -d "$_tree_cache/downloads/$release" ]; then
        for deb in "$scratch"/downloads/*.deb; do
            name=${deb##*/}
            [ -f "$deb" ] && [ ! -e "$_tree_cache/downloads/$release/$name" ] || continue
            cp "$deb" "$_tree_cache/downloads/$release/.$name.$$" &&
                mv -f "$_tree_cache/downloads/$release/.$name.$$" "$_tree_cache/downloads/$release/$name"
        done
        _tree_prune_downloads "$_tree_cache/downloads/$release"
    fi
    rm -rf --one-file-system "$scratch"
}

# Older versions of a kept package go once the newest has been there for a day: a copy whose
# package lists are older than that refreshes them before it installs anything.
_tree_prune_downloads() {
    find "$1" -maxdepth 1 -name '*.deb' -printf '%T@ %f\n' | sort -rn |
        awk -v day_ago="$(($(date +%s) - 86400))" '{
            split($2, part, "_")
            package = part[1] "_" part[3]
            if (!(package in newest)) newest[package] = $1
            else if (newest[package] < day_ago) print $2
        }' | (cd "$1" && xargs -r rm -f --)
}

copy_tree() {
    local base=$1 dir=$work/trees/$2 root
    root=$dir/root
    mkdir -p "$dir/upper" "$dir/work" "$root" || return 1
    mount -t overlay overlay -o "lowerdir=$base,upperdir=$dir/upper,workdir=$dir/work" "$root" ||
        return 1
    _tree_unsafe_io "$root"
    _tree_mount "$root" "$dir/scratch" "${3:-}" || return 1
    echo "$root"
}

# A copy lives for one test, and a tree being furnished is used only once it is complete: dpkg
# need not wait for every file to reach the disk. (A furnished tree drops this when complete.)
_tree_unsafe_io() {
    cp -L /etc/resolv.conf "$1/etc/resolv.conf" 2>/dev/null
    echo force-unsafe-io >"$1/etc/dpkg/dpkg.cfg.d/velomire-tests-unsafe-io"
}

clone_into() {
    local root=$1 src=$2 commit
    commit=$(git -C "$src" rev-parse HEAD) || return 1
    mkdir -p "$root$(dirname "$src")" &&
        git clone -q --no-checkout "$src" "$root$src" &&
        git -C "$root$src" checkout -q --detach "$commit"
}

in_tree_apt() {
    local root=$1
    shift
    if [ -z "$(find "$root/var/lib/apt/lists" -maxdepth 1 -name '*Release' -mmin -1440)" ]; then
        in_tree "$root" apt-get update -q >/dev/null || return 1
    fi
    in_tree "$root" apt-get "$@"
}

release_trees() {
    local dir
    for dir in "$work"/trees/*; do
        [ -d "$dir/root" ] && _tree_release "$dir/root" "$dir/scratch"
        _delete_tree "$dir"
    done
}
