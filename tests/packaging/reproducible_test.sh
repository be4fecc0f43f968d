#!/bin/bash
# Every package and both programs are the same byte for byte, whoever builds the commit, wherever
# and whenever. Three builds of the commit checked out, made as differently as builders differ:
#   a  a clone, umask 022, TZ=UTC, LANG=C.UTF-8;
#   b  a minute after a started, another clone in a deeper directory, group-writable (umask 002)
#      with an executable bit on sources, TZ=Pacific/Chatham (UTC+12:45), LANG=fr_FR.UTF-8, and
#      as root, built by another user (nobody), for whom git's own checks refuse the checkout;
#   c  a `git archive` tarball without .git, TZ=America/St_Johns, the Linux package only.
# The sha256 of every artifact of b and c must be a's; diffoscope shows what differs, if there.
#   reproducible_test.sh PROJECT_SOURCE_DIR
VELOMIRE=unused
project=$1
here_packaging=$(cd "$(dirname "$0")" && pwd)
. "$here_packaging/../e2e/linux/lib.sh"
. "$here_packaging/../../packaging/package_lib.sh"

missing=0
for tool in "git git" "cmake cmake" "dpkg-shlibdeps dpkg-dev" "makensis nsis" "python3 python3" \
    "x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64"; do
    velomire_need_tool $tool || missing=1
done
[ $missing = 0 ] || exit 1
commit=$(git -C "$project" rev-parse HEAD 2>/dev/null) || {
    echo "skipped: $project is not a git checkout"
    exit 77
}
[ -z "$(git -C "$project" status --porcelain --untracked-files=no)" ] ||
    echo "note: the builds are of commit $commit; changes not committed are not in them"
chmod 755 "$work"  # b's builder reads and writes below it

# clone DIR: the commit checked out in DIR, with the umask in force.
clone() {
    git clone -q --no-checkout "$project" "$1" && git -C "$1" fetch -q "$project" HEAD &&
        git -C "$1" checkout -q --detach FETCH_HEAD
}

# build NAME TREE SYSTEMS UMASK RUN...: in TREE, with UMASK, under RUN (a command prefix that
# sets the environment and the user), builds the release presets of SYSTEMS ("linux",
# "linux windows") as a user's build (no tests) and makes their packages into TREE/out, the
# programs beside them.
build() {
    local name=$1 tree=$2 systems=$3 mask=$4 script
    shift 4
    script='set -e
        umask "$1"
        cd "$2"
        . packaging/package_lib.sh
        for system in $3; do
            case $system in
            linux) preset=linux-release ;;
            windows) preset=mingw-minsizerel ;;
            esac
            cmake --preset $preset -DBUILD_TESTING=OFF -DVELOMIRE_BENCHMARKS=OFF
            cmake --build --preset $preset -j2
            case $system in
            linux)
                velomire_make_deb build/linux-release out
                cp build/linux-release/src/velomire out/
                ;;
            windows)
                velomire_make_zip build/mingw-minsizerel out
                velomire_make_setup build/mingw-minsizerel out
                cp build/mingw-minsizerel/src/velomire.exe out/
                ;;
            esac
        done'
    echo "building $name ($systems) in $tree, umask $mask, with: $*"
    if ! "$@" bash -c "$script" build "$mask" "$tree" "$systems" >"$work/$name.log" 2>&1; then
        tail -n 30 "$work/$name.log" >&2
        fail "build $name (log above)"
        finish
    fi
}
# clean TZ LANG: the environment of a build, and nothing of the caller's (a SOURCE_DATE_EPOCH).
clean() {
    echo env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/home" TZ="$1" LANG="$2"
}
mkdir -p "$work/home"
a=$work/a/velomire b=$work/elsewhere/much/deeper/b c=$work/c/velomire

started=$(date +%s)
clone "$a" || fail "cloning a"
build a "$a" "linux windows" 022 $(clean UTC C.UTF-8)

mkdir -p "$(dirname "$b")"
(umask 002 && clone "$b") || fail "cloning b"
chmod +x "$b/src/main.cpp" "$b/LICENSE" "$b/packaging/linux/copyright.in"
as_b=()
if [ "$(id -u)" = 0 ]; then
    chgrp -R 65534 "$b"
    chmod 1777 "$work/home"
    as_b=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    echo "note: b is built by the same user (another one needs root)"
fi
wait_for=$((started + 60 - $(date +%s)))
[ $wait_for -gt 0 ] && sleep $wait_for
build b "$b" "linux windows" 002 "${as_b[@]}" $(clean Pacific/Chatham fr_FR.UTF-8)

mkdir -p "$c"
git -C "$project" archive HEAD | tar -x -C "$c" || fail "unpacking c"
build c "$c" linux 022 $(clean America/St_Johns C)

(cd "$a/out" && sha256sum *) | sed 's/^/  /'
# same NAME TREE FILE: FILE of that build is a's, byte for byte.
same() {
    local mine=$a/out/$3 theirs=$2/out/$3
    if cmp -s "$mine" "$theirs"; then
        pass "$1: $3 is a's"
        return
    fi
    fail "$1: $3 differs from a's"
    if command -v diffoscope >/dev/null; then
        diffoscope --no-progress --text - "$mine" "$theirs" 2>&1 | head -n 60
    else
        cmp -l "$mine" "$theirs" | head -n 20
    fi
}
version=$(_velomire_version "$a/build/linux-release")
for f in velomire "velomire_${version}_amd64.deb" velomire.exe "velomire-$version-win64.zip" \
    "velomire-$version-win64-setup.exe"; do
    same b "$b" "$f"
done
for f in velomire "velomire_${version}_amd64.deb"; do
    same c "$c" "$f"
done
finish
