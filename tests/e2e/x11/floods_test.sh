#!/bin/bash
# Peers that send faster than the program reads: ClientMessages, appends to a large resource
# database, pipelined AT-SPI calls, forged AT-SPI listener registrations, settings-portal flips. The spinner keeps turning throughout
# (the longest gap between two frames stays under $gap_bound_ms), memory stays flat from one
# round of floods to the next, and the window manager's close still ends the program promptly.
#
# The gap bound is generous for a loaded two-core machine running the AddressSanitizer build, where
# the X server itself is busy with the floods (200 appends to 1 MB take it seconds on its own): a
# frame waits for at most one drain slice of each queue and one re-read of the resource database.
# Without those bounds the pipelined calls stopped the spinner for over a minute, the flips for
# several seconds, and the close took half a minute.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
gap_bound_ms=4000
memory_bound_mib=40

portal_pid=
"$e2e_linux/stand_in_portal.py" 1 >"$work/portal.out" 2>&1 &
portal_pid=$!
for _ in $(seq 100); do grep -q READY "$work/portal.out" && break; sleep 0.05; done
trap 'kill "$portal_pid" 2>/dev/null; cleanup_app; rm -rf "$work"' EXIT

# A 1 MB resource database before the start, so that every re-read costs.
"$X11_FORGE" resources 1000000 0
# A small quarantine keeps AddressSanitizer's own memory from hiding the program's.
ASAN_OPTIONS=quarantine_size_mb=16 start_app_logging_frames
sleep 1

# flood NAME COMMAND...: runs COMMAND and checks the longest frame gap while it ran.
flood() {
    local name=$1 from gap
    shift
    from=$(now_ns)
    "$@" >"$work/flood.out" 2>&1 || fail "$name: $(tail -1 "$work/flood.out")"
    sleep 0.3
    gap=$(longest_gap_between "$from" "$(now_ns)")
    check "$name: longest gap between frames ${gap} ms < ${gap_bound_ms} ms" \
        [ "$gap" -lt "$gap_bound_ms" ]
}
round() {
    flood "100000 ClientMessages" "$X11_FORGE" messages "$wid" 100000
    flood "200 appends to a 1 MB resource database" "$X11_FORGE" resources 0 200
    flood "20000 pipelined GetExtents" "$here/atspi_flood.py" "$app_pid" 20000 60
    flood "20000 forged listener registrations" "$here/atspi_forged_listeners.py" 10000
    flood "20000 theme flips" gdbus call --session --dest org.freedesktop.portal.Desktop \
        --object-path /org/freedesktop/portal/desktop --method org.velomire.Test.Flip 20000
}

round
after_first=$(app_rss_mib)
round
after_second=$(app_rss_mib)
check "memory flat: ${after_first} MiB after the first round, ${after_second} MiB after the second" \
    [ $((after_second - after_first)) -lt "$memory_bound_mib" ]

s=$(wait_for_panel 27,27,27)
check "the flips end on dark, as the portal does ($s)" [ "$(echo "$s" | field panel)" = "27,27,27" ]

# Straight after a burst of flips, the close is still prompt (close_app_expecting_success waits
# at most 10 s).
gdbus call --session --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop --method org.velomire.Test.Flip 20000 >/dev/null
start=$(date +%s%N)
close_app_expecting_success
took=$((($(date +%s%N) - start) / 1000000))
check "closed ${took} ms after the window manager asked" [ "$took" -lt 5000 ]
finish
