#!/bin/bash
# Keyboard zoom on a display reached as `ssh -X` reaches it without ForwardX11Trusted (run with
# session.sh --remote): the program, an untrusted client over TCP, sees no XKB and reads the core
# keyboard mapping instead, and again after each change of it, however many changes come. Keys
# come from the trusted side (xdotool's XTEST) as raw keycodes, so the layout decides what they
# mean; the zoom shows in the spinner's size.
. "$(dirname "$0")/lib.sh"
. "$e2e_linux/frames.sh"
gap_bound_ms=4000  # as floods_test.sh: a loaded machine, the AddressSanitizer build, a busy server

# Evdev keycodes: AE10 "0" key, AE12 "=" key (US positions).
kc_0=19 kc_equal=21
key() { xdotool key --clearmodifiers "$1"; }
remote=(DISPLAY="$VELOMIRE_REMOTE_DISPLAY" XAUTHORITY="$VELOMIRE_REMOTE_XAUTHORITY")

extensions=$(env "${remote[@]}" xdpyinfo | sed -n '/^number of extensions/,/^default screen/p' |
    tr -s ' \n' ' ')
check "the program's connection is untrusted: only BIG-REQUESTS and XC-MISC ($extensions)" \
    grep -q '^number of extensions: 2 BIG-REQUESTS XC-MISC default screen' <<<"$extensions"

setxkbmap us
app_env=("${remote[@]}" SWAP_LOG="$frames_log" LD_PRELOAD="$(swap_log_preload)")
start_app
expect_arc_scale 1.0 "start: zoom 1.0"
# Each layout switch reaches the program as MappingNotify alone.
zoom_under_layout us
zoom_through_layouts
setxkbmap us

# A storm of keymap changes: each one a notice, and the keymap read again only for a key that
# comes after, at most once per event drain. Counted on the program's TCP connection: 1000 notices
# are 32 kB; a read of the keymap is about 9 kB, so reading it for each notice would be 9 MB.
received() {
    ss -tinpH "dst 127.0.0.1:$VELOMIRE_REMOTE_PORT" | tr ' ' '\n' | grep -A40 "pid=$app_pid," |
        sed -n 's/^bytes_received:\([0-9]*\)$/\1/p' | head -1
}
from=$(now_ns)
before=$(received)
"$X11_FORGE" keymaps 1000 || fail "x11_forge keymaps"
sleep 1
storm_bytes=$(($(received) - before))
gap=$(longest_gap_between "$from" "$(now_ns)")
check "1000 keymap changes: longest gap between frames ${gap} ms < ${gap_bound_ms} ms" \
    [ "$gap" -lt "$gap_bound_ms" ]
check "1000 keymap changes: no keymap read without a key (${storm_bytes} bytes received)" \
    [ "$storm_bytes" -lt $((1000 * 32 + 65536)) ]
key ctrl+$kc_equal
expect_arc_scale 1.1 "after the storm: Ctrl and =: zoom 1.1"
key ctrl+$kc_0
expect_arc_scale 1.0 "after the storm: Ctrl and 0: zoom 1.0"

# openbox is still busy with the storm (it grabs its keys again for each notice), so the close
# comes as it would send it.
"$X11_FORGE" delete "$wid" || fail "x11_forge delete"
expect_clean_exit
finish
