#!/bin/bash
# The window settings as sway holds them: a table of settings cases (tests/e2e/settings_window,
# run as $VELOMIRE) against the view's title, app_id, size limits, full screen and mapping.
# Position, level, taskbar, activation and buttons have no Wayland request; sway has no maximised
# state to show.
. "$(dirname "$0")/lib.sh"

fullscreen_mode() { view fullscreen_mode; }
# The content's size: sway's floating resizes ignore the limits, and sway then takes the size the
# window committed.
size() { rect | cut -d' ' -f2; }
# resize_to W H: asks sway for a size, then lets the window's answer settle.
resize_to() {
    swaymsg -q "[pid=$app_pid] resize set $1 $2"
    sleep 0.5
}

# Title, the set id, and the minimum and maximum kept through sway's resizes. Another id is not
# sway's floating rule's, so it is floated here to keep its own size.
swaymsg -q 'for_window [app_id="org.example.Placed"] floating enable'
start_app placed
v=$(view)
echo "placed: $v"
check "placed: title" [ "$(cut -d'|' -f1 <<<"$v")" = "Settings placed" ]
check "placed: app_id is the set id" [ "$(cut -d'|' -f2 <<<"$v")" = "org.example.Placed" ]
check "placed: 400x300 ($(size))" [ "$(size)" = 400x300 ]
resize_to 100 100
check "placed: the minimum 200x150 holds ($(size))" [ "$(size)" = 200x150 ]
resize_to 2000 2000
check "placed: the maximum 640x480 holds ($(size))" [ "$(size)" = 640x480 ]
close_app_expecting_success

# Fixed size, no decorations. (Whether a resize is refused cannot be read here: sway keeps its
# container at the asked size when the committed size did not change.)
start_app bare
check "bare: app_id is the build's" [ "$(view | cut -d'|' -f2)" = "org.velomire.Velomire" ]
check "bare: 800x600 ($(size))" [ "$(size)" = 800x600 ]
close_app_expecting_success

# Full screen asked for before the first commit: the view starts so, covering the output.
start_app fullscreen
check "fullscreen: fullscreen_mode 1 ($(fullscreen_mode))" [ "$(fullscreen_mode)" = 1 ]
check "fullscreen: covers the output ($(rect))" [ "$(rect)" = "0,0 1280x1024" ]
close_app_expecting_success

# Maximised asks sway for a state it does not have: the window still appears and closes cleanly.
start_app maximised
check "maximised: shown" [ -n "$(view)" ]
close_app_expecting_success

# Never shown: no buffer is ever attached, so no view is mapped; frames go on all the same.
env "${app_env[@]}" "$VELOMIRE" hidden 2>"$work/stderr" &
app_pid=$!
sleep 2
check "hidden: still running" kill -0 "$app_pid"
check "hidden: no view mapped" [ -z "$(view)" ]
check "hidden: standard error stays empty" [ ! -s "$work/stderr" ]
cleanup_app

finish
