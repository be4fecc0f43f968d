#!/bin/bash
# The cache of minimal trees (minimal_tree.sh) in a cache folder of its own, with a stand-in
# debootstrap that makes a tree of a few files (bash, and an apt-get that does nothing) and counts
# its runs:
#   - a tree is built once, and a whole one is used as it is;
#   - a tree that is not whole (debootstrap cut short, apt missing, another release) is built
#     again, and what builds cut short left goes;
#   - a failing debootstrap leaves no tree and fails;
#   - a copy is an overlay: what it changes never reaches the cached tree, and a tree replaced
#     while a copy stands on it stays until that copy is released.
# As root (chroot, mounts); exits 77 otherwise.
VELOMIRE=unused
here_packaging=$(cd "$(dirname "$0")" && pwd)
. "$here_packaging/../e2e/linux/lib.sh"
if [ "$(id -u)" != 0 ]; then
    echo "skipped: the minimal trees need root (chroot, mounts)"
    exit 77
fi
export VELOMIRE_TEST_CACHE=$work/cache
. "$here_packaging/minimal_tree.sh"
trap 'release_trees; rm -rf --one-file-system "$work"' EXIT

bin=$work/bin
mkdir -p "$bin"
cat >"$bin/debootstrap" <<'EOF'
#!/bin/bash
# debootstrap --variant=minbase RELEASE TARGET MIRROR
echo run >>"$STAND_IN_RUNS"
[ -n "${STAND_IN_FAIL:-}" ] && exit 1
target=$3
mkdir -p "$target/usr/bin" "$target/usr/lib" "$target/etc/apt" "$target/etc/dpkg/dpkg.cfg.d" \
    "$target/proc" "$target/sys" "$target/var/cache/apt/archives" "$target/var/lib/apt/lists"
cp --parents -L /bin/bash $(ldd /bin/bash | grep -o '/[^ ]*') "$target/"
cp -r --parents /usr/lib/locale/C.utf8 "$target/"
ln -s bash "$target/bin/sh" 2>/dev/null
printf '#!/bin/bash\nexit 0\n' >"$target/usr/bin/apt-get"
chmod +x "$target/usr/bin/apt-get"
echo "VERSION_CODENAME=$2" >"$target/usr/lib/os-release"
EOF
chmod +x "$bin/debootstrap"
PATH=$bin:$PATH
export STAND_IN_RUNS=$work/runs
runs() { wc -l <"$STAND_IN_RUNS" 2>/dev/null || echo 0; }
cache=$VELOMIRE_TEST_CACHE
folders() { ls -d "$cache/$1".?????? 2>/dev/null | wc -l; }

tree=$(minimal_tree trixie)
check "a tree is built when there is none ($(runs) run)" [ -x "$tree/usr/bin/apt-get" -a "$(runs)" = 1 ]
check "a whole tree is used as it is ($(runs) runs)" [ "$(minimal_tree trixie)" = "$tree" -a "$(runs)" = 1 ]

# damage WHAT COMMAND: the cached tree, damaged by COMMAND (run in it), is built again; with it,
# a folder left by a build cut short goes.
damage() {
    local before=$(runs) old=$tree
    (cd "$tree" && eval "$2")
    mkdir -p "$cache/trixie-minbase.cutoff/usr/bin"
    tree=$(minimal_tree trixie)
    check "$1: built again ($before → $(runs) runs), whole" \
        [ "$tree" != "$old" -a "$(runs)" = $((before + 1)) -a -x "$tree/usr/bin/apt-get" ]
    check "$1: only the new tree is left ($(folders trixie-minbase) folders)" \
        [ "$(folders trixie-minbase)" = 1 ]
}
damage "debootstrap cut short" 'mkdir debootstrap'
damage "apt missing" 'rm usr/bin/apt-get'
damage "another release" 'echo VERSION_CODENAME=bookworm >usr/lib/os-release'

failing=$(STAND_IN_FAIL=1 minimal_tree bookworm 2>/dev/null)
status=$?
check "a failing debootstrap fails (status $status) and leaves no tree" \
    [ $status != 0 -a -z "$failing" -a "$(folders bookworm-minbase)" = 0 ]

root=$(copy_tree "$tree" one)
in_tree "$root" bash -c 'echo changed >/usr/lib/os-release; echo new >/new-file'
check "what a copy changes stays in it" [ -e "$root/new-file" -a \
    "$(cat "$tree/usr/lib/os-release")" = VERSION_CODENAME=trixie -a ! -e "$tree/new-file" ]
old=$tree
rm "$tree/usr/bin/apt-get"
tree=$(minimal_tree trixie)
check "a tree a copy stands on stays beside the one built again" \
    [ "$tree" != "$old" -a -d "$old" -a "$(cat "$root/new-file")" = new ]
release_trees
minimal_tree trixie >/dev/null
check "once the copy is released, it goes" [ ! -e "$old" -a ! -e "$work/trees/one" ]
mkdir -p "$cache/trixie-minbase/usr/bin"
touch "$cache/trixie-minbase.updated"
minimal_tree trixie >/dev/null
check "a tree of the cache's former layout goes" \
    [ ! -e "$cache/trixie-minbase" -a ! -e "$cache/trixie-minbase.updated" ]
finish
