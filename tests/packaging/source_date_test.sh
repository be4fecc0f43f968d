#!/bin/bash
# Where the build's one time comes from (cmake/source_date.cmake), for each kind of source tree a
# builder may have: the commit's time in a clone, also one another user owns; the time git archive
# wrote into a tarball; the release's date in a copy without .git, also one unpacked inside
# another repository (whose commits are none of its own); SOURCE_DATE_EPOCH before all, ignored
# when empty, refused when malformed.
#   source_date_test.sh PROJECT_SOURCE_DIR RELEASE_EPOCH
VELOMIRE=unused
project=$1 release=$2
. "$(dirname "$0")/../e2e/linux/lib.sh"

commit_time=1700000000
# A tiny project holding the real stamp file and .gitattributes, committed at commit_time.
make_repo() {
    mkdir -p "$1/packaging"
    cp "$project/.gitattributes" "$1/"
    cp "$project/packaging/source-date-epoch" "$1/packaging/"
    git -C "$1" init -q
    git -C "$1" add -A
    GIT_COMMITTER_DATE="@$commit_time +0000" GIT_AUTHOR_DATE="@$commit_time +0000" \
        git -C "$1" -c user.name=t -c user.email=t@t.invalid commit -q -m tree
}
make_repo "$work/clone"
mkdir -p "$work/archive" "$work/copy" "$work/outer/inner"
git -C "$work/clone" archive HEAD | tar -x -C "$work/archive"
cp -r "$work/clone/packaging" "$work/copy/"
cp -r "$work/clone/packaging" "$work/outer/inner/"
git -C "$work/outer" init -q
GIT_COMMITTER_DATE="@1600000000 +0000" git -C "$work/outer" -c user.name=t \
    -c user.email=t@t.invalid commit -q --allow-empty -m outer

cat >"$work/print.cmake" <<EOF
include($project/cmake/source_date.cmake)
velomire_source_date_epoch(epoch origin \${TREE} $release)
execute_process(COMMAND \${CMAKE_COMMAND} -E echo \${epoch})
EOF
# epoch_of TREE [VAR=VALUE...]: what the configure step would take, or "refused".
epoch_of() {
    local tree=$1
    shift
    env -u SOURCE_DATE_EPOCH "$@" cmake -DTREE="$tree" -P "$work/print.cmake" 2>/dev/null ||
        echo refused
}

while IFS='|' read -r what tree expected setting; do
    got=$(epoch_of "$work/$tree" $setting)
    check "$what: $expected (got $got)" [ "$got" = "$expected" ]
done <<EOF
a clone|clone|$commit_time
a git archive tarball|archive|$commit_time
a copy without .git|copy|$release
a copy inside another repository|outer/inner|$release
SOURCE_DATE_EPOCH before the commit|clone|1234567890|SOURCE_DATE_EPOCH=1234567890
an empty SOURCE_DATE_EPOCH|clone|$commit_time|SOURCE_DATE_EPOCH=
a malformed SOURCE_DATE_EPOCH|clone|refused|SOURCE_DATE_EPOCH=2027-01-01
EOF

# git refuses a repository another user owns unless told it is safe; the build still takes the
# commit's time (root only: it needs chown).
if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$work/clone"
    got=$(epoch_of "$work/clone")
    check "another user's clone: $commit_time (got $got)" [ "$got" = "$commit_time" ]
else
    echo "skipped: another user's clone (needs root)"
fi
finish
