#!/bin/bash
# Files dragged onto the window from another program: a drag source of the tests' own offers URI
# lists through the drag-and-drop protocol and checks the window's answers (copy accepted, drop
# finished). Broken and oversized lists must be refused or cut, and the program keeps running.
. "$(dirname "$0")/lib.sh"
: "${XDND_SOURCE:?XDND_SOURCE must name the drag source program}"

drag() {  # drag "what" LIST_FILE accept|refuse|unusable [source options...]
    local what=$1
    shift
    check "$what" "$XDND_SOURCE" "$wid" "$@"
    check "$what: the program still runs" kill -0 "$app_pid"
}

mkdir -p "$work/my dir"
touch "$work/my dir/a b.txt" "$work/c.txt"
printf 'file://%s/my%%20dir/a%%20b.txt\r\nfile://localhost%s/c.txt\r\n' "$work" "$work" \
    >"$work/files"
printf 'http://example.com/a\r\nfile://elsewhere/c.txt\r\n# file:///x\r\n' >"$work/remote"
head -c 65536 /dev/urandom >"$work/noise"
# Six megabytes of entries, past what a drop may carry: the list is cut at a whole line.
/usr/bin/python3 -c "
import sys
sys.stdout.write('file:///tmp/%s\r\n' % ('x' * 200) * 30000)" >"$work/huge"
printf 'file:///a%%\r\nfile:///b%%0\r\nfile:///c%%00d\r\nfile://\r\n' >"$work/broken"

start_app
drag "a drop of two local files is taken as a copy" "$work/files" accept
drag "types offered through XdndTypeList" "$work/files" accept --type-list
drag "plain text only is refused" "$work/files" refuse --type text/plain
drag "plain text only, through XdndTypeList, is refused" "$work/files" refuse --type-list \
    --type text/plain
drag "a list without a local file ends refused" "$work/remote" unusable
drag "random bytes end refused" "$work/noise" unusable
drag "broken escapes end refused" "$work/broken" unusable
drag "an oversized list is cut and taken" "$work/huge" accept
drag "a drop after all that still works" "$work/files" accept
close_app_expecting_success
finish
