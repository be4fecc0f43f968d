#!/bin/bash
# The README's commands from a clone of the checked-out commit, in minimal Debian trees made from
# the archive (minimal_tree.sh: cached, a fresh copy for every step), as on a new machine:
#   debian_trees_test.sh SRC STEP...     the steps in turn, each one of:
#   fresh:RELEASE    in a copy of the release's `debootstrap --variant=minbase` tree, scripts/run
#                    headless installs its packages, builds and runs the program (screenshot,
#                    status 0); run again, it installs nothing
#   native:RELEASE   in a copy of the release's tree furnished with every package of the test
#                    command: `scripts/test linux-debug`, the native tests with that release's
#                    compilers, compositors and screen reader
#   wine:RELEASE:BUILD
#                    the same with SRC's Windows build BUILD made on this machine (MinGW is a
#                    host build, e.g. build/mingw-minsizerel) copied in: `scripts/test wine`, its
#                    tests under that release's Wine
# The logs of each step go to SRC/build/logs/trees/. Needs root (chroot, mounts) and Debian's
# archive; exits 77 when not root.
set -u
src=$(cd "${1:?usage: debian_trees_test.sh SRC STEP...}" && pwd)
shift
VELOMIRE=unused  # the program under test is built in each tree
here_packaging=$(cd "$(dirname "$0")" && pwd)
. "$here_packaging/../e2e/linux/lib.sh"
. "$here_packaging/minimal_tree.sh"

if [ "$(id -u)" != 0 ]; then
    echo "skipped: the minimal Debian trees need root (debootstrap, chroot, mounts)"
    exit 77
fi
command -v debootstrap >/dev/null || {
    echo "debootstrap is missing: install the Debian package debootstrap" >&2
    exit 1
}
logs=$src/build/logs/trees
mkdir -p "$logs"
git -C "$src" diff --quiet HEAD 2>/dev/null ||
    echo "note: the trees test the commit $(git -C "$src" rev-parse --short HEAD), without the changes not committed"
# What runs in a copy has a process group of its own, ended with everything in it when this
# script is stopped, before the copies go.
inside=
stop_inside() {
    [ -n "$inside" ] && kill -TERM -- "-$inside" 2>/dev/null && sleep 2 &&
        kill -KILL -- "-$inside" 2>/dev/null
    inside=
}
trap 'stop_inside; release_trees; rm -rf --one-file-system "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# in_clone ROOT LOG CMD: CMD (a shell command) in the clone inside ROOT, its output in LOG;
# prints how long it took.
in_clone() {
    local root=$1 log=$2 start status=0
    start=$(date +%s)
    setsid "${_tree_env[@]}" /usr/sbin/chroot "$root" bash -c "cd '$src' && $3" \
        >"$logs/$log" 2>&1 </dev/null &
    inside=$!
    wait "$inside" || status=$?
    inside=
    echo "  ($3: $(($(date +%s) - start)) s, log build/logs/trees/$log)"
    return $status
}

# keep_logs ROOT NAME: the clone's own build logs and dpkg's, beside this script's.
keep_logs() {
    [ -d "$1$src/build/logs" ] && cp -r "$1$src/build/logs" "$logs/$2-build-logs"
    [ -f "$1/var/log/apt/term.log" ] && cp "$1/var/log/apt/term.log" "$logs/$2-apt.log"
    return 0
}

fresh() {
    local release=$1 base root shot again
    base=$(minimal_tree "$release") || {
        fail "$release: no minimal tree"
        return
    }
    root=$(copy_tree "$base" "fresh-$release") && clone_into "$root" "$src" || {
        fail "$release: a copy of the minimal tree with a clone in it"
        return
    }
    shot=$root$src/build/velomire-linux-screenshot.png
    if in_clone "$root" "$release-run.log" scripts/run; then
        pass "$release: scripts/run on a minimal tree ends with status 0"
    else
        fail "$release: scripts/run on a minimal tree ends with status 0"
        tail -n 25 "$logs/$release-run.log" >&2
    fi
    check "$release: it installed packages first" grep -q '^installing: ' "$logs/$release-run.log"
    check "$release: it saved a screenshot of the screen" \
        [ "$(identify -format '%m %wx%h' "$shot" 2>/dev/null)" = "PNG 1280x1024" ]
    cp "$shot" "$logs/$release-screenshot.png" 2>/dev/null
    check "$release: the program ended with status 0" \
        grep -qx 'velomire exited with status 0' "$logs/$release-run.log"
    again=0
    in_clone "$root" "$release-run-again.log" scripts/run || again=$?
    check "$release: run again, it ends with status 0 (got $again) and installs nothing" \
        bash -c "[ $again = 0 ] && ! grep -q '^installing: ' '$logs/$release-run-again.log'"
    keep_logs "$root" "fresh-$release"
}

# furnished RELEASE NAME: sets root to a copy of the release's furnished tree with a clone in it.
furnished() {
    local base
    base=$(furnished_tree "$1" "$src") || {
        fail "$1: a tree with the test command's packages"
        return 1
    }
    root=$(copy_tree "$base" "$2") && clone_into "$root" "$src" || {
        fail "$1: a copy of the furnished tree with a clone in it"
        return 1
    }
}

# tier RELEASE NAME TIER: `scripts/test TIER` in the clone; its summary is shown.
tier() {
    local release=$1 name=$2 status=0
    in_clone "$root" "$release-$name.log" "scripts/test $3" || status=$?
    sed -n '/^== /p; /tests passed\|tests failed/p; /^FAILED: \|^all tiers passed/p' \
        "$logs/$release-$name.log" | sed 's/^/  /'
    grep -A40 'The following tests FAILED' "$logs/$release-$name.log" | grep -E '^\s+[0-9]+ - ' |
        sed 's/^/  /'
    check "$release: scripts/test $3 passes" [ $status = 0 ]
    check "$release: it installed nothing" bash -c "! grep -q '^installing: ' '$logs/$release-$name.log'"
    keep_logs "$root" "$release-$name"
}

for step in "$@"; do
    IFS=: read -r kind release build <<<"$step"
    case "$kind" in
    fresh) fresh "$release" ;;
    native) furnished "$release" native && tier "$release" native linux-debug ;;
    wine)
        build=$(cd "${build:?wine:RELEASE:BUILD}" && pwd) || exit 2
        if furnished "$release" wine; then
            # The build's files name their places in this checkout, which the clone has in the
            # copy. Its Wine prefixes are this machine's Wine's: the copy makes its own.
            mkdir -p "$root$build" &&
                tar -C "$build" --exclude='./wineprefix*' -cf - . | tar -C "$root$build" -xf - &&
                tier "$release" wine wine
        fi
        ;;
    *)
        echo "unknown step: $step" >&2
        exit 2
        ;;
    esac
    release_trees
done
echo "($SECONDS s in all)"
finish
