#!/bin/bash
# The portable zip holds what packaging/README.md lists, in that order, and nothing of the
# machine that made it: every member's time is the tree's source date in UTC, modes are 0644
# (0755 for the program), and no member carries an extra field (owner, time zone).
#   zip_test.sh BUILD_DIR VERSION
VELOMIRE=unused
build=$1 version=$2
here_packaging=$(cd "$(dirname "$0")" && pwd)
. "$here_packaging/../e2e/linux/lib.sh"
. "$here_packaging/../../packaging/package_lib.sh"
. "$here_packaging/package_contents.sh"

# Made under another time zone and umask, which must not show.
zip=$(umask 002 && TZ=Pacific/Chatham velomire_make_zip "$build" "$work/packages") || {
    fail "making the zip"
    finish
}
check "the zip is named velomire-$version-win64.zip" \
    [ "$(basename "$zip")" = "velomire-$version-win64.zip" ]
# One line a member: name, DOS date and time, Unix mode, extra-field bytes.
members=$(/usr/bin/python3 -c '
import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    when = "%04d-%02d-%02dT%02d:%02d:%02d" % i.date_time
    print(i.filename, when, oct(i.external_attr >> 16), len(i.extra))
' "$zip")
echo "$members" | sed 's/^/  /'
check "the members are those packaging/README.md lists, in that order" \
    diff <(package_contents "velomire-<version>-win64.zip") <(awk '{print $1}' <<<"$members")
# no_member CONDITION: true when no member's line matches the awk CONDITION.
no_member() { ! awk "$1" <<<"$members" | grep -q .; }
epoch=$(sed -n 's/^VELOMIRE_SOURCE_DATE_EPOCH:INTERNAL=//p' "$build/CMakeCache.txt")
# A zip's times have two-second steps.
when=$(date -u -d "@$((epoch / 2 * 2))" +%Y-%m-%dT%H:%M:%S)
check "every member's time is the source date in UTC ($when)" no_member "\$2 != \"$when\""
check "modes 0644, the program 0755" \
    no_member '$3 != ($1 == "velomire.exe" ? "0o100755" : "0o100644")'
check "no member carries an extra field" no_member '$4 != 0'
finish
