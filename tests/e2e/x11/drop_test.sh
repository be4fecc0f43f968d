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

. "$e2e_linux/drop_lists.sh"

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
