#!/bin/bash
# Files dragged onto the window from another program: a drag source of the tests' own offers URI
# lists through wl_data_device and reports how the drop ended (copy taken and finished, refused,
# or taken and then found unusable). Broken, oversized and endless lists must be refused or cut,
# and the program keeps running and drawing.
. "$(dirname "$0")/lib.sh"
: "${DRAG_SOURCE:?DRAG_SOURCE must name the drag source program}"

drag() {  # drag "what" TYPE LIST_FILE|--endless accept|refuse|unusable
    local got
    got=$(timeout 30 "$DRAG_SOURCE" "$2" "$3" 640 512)
    check "$1 ($got)" [ "$got" = "$4" ]
    check "$1: the program still runs" kill -0 "$app_pid"
}

. "$e2e_linux/drop_lists.sh"

start_app
drag "a drop of two local files is taken as a copy" text/uri-list "$work/files" accept
drag "plain text only is refused" text/plain "$work/files" refuse
drag "a list without a local file ends unusable" text/uri-list "$work/remote" unusable
drag "random bytes end unusable" text/uri-list "$work/noise" unusable
drag "broken escapes end unusable" text/uri-list "$work/broken" unusable
drag "an oversized list is cut and taken" text/uri-list "$work/huge" accept
drag "bytes without end are cut off and end unusable" text/uri-list --endless unusable
drag "a drop after all that still works" text/uri-list "$work/files" accept
summary >/dev/null
cp "$work/shot.ppm" "$work/before.ppm"
sleep 0.25
summary >/dev/null
check "the spinner still turns" differ "$work/before.ppm" "$work/shot.ppm"
close_app_expecting_success
finish
