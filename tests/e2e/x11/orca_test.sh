#!/bin/bash
# What a blind user hears, from Orca itself: speech off, every utterance written to its debug log
# (orca_logged.py writes it line by line, so it can be watched while Orca runs; Orca 43 of Debian
# 12 and 48 of Debian 13 alike). A GTK dialog, activated, proves the harness first; then the program is heard when it starts, when it is activated again
# after another window, and when Orca starts after it; where-am-I and flat review reach the
# busy indicator, and Orca logs no error about it.
. "$(dirname "$0")/lib.sh"

log="$work/orca.debug"
orca_pid=
zenity_pid=
stop() {
    for pid in $zenity_pid $orca_pid; do
        kill "$pid" 2>/dev/null && timeout 10 tail --pid="$pid" -f /dev/null
    done
    zenity_pid= orca_pid=
}
trap 'stop; cleanup_app; rm -rf "$work"' EXIT

# Orca reads its speech and key settings from here; the first start writes the defaults.
start_orca() {
    : >"$log"
    /usr/bin/python3 "$here/orca_logged.py" "$log" -d speech -d braille -u "$work/orca-prefs" \
        >>"$work/orca.out" 2>&1 &
    orca_pid=$!
    # Ready to listen: Orca 43 says it starts the registry, Orca 48 its main event loop.
    wait_for 'ORCA: Starting (registry|Atspi main event loop)' 0 120 >/dev/null
}
stop_orca() {
    kill "$orca_pid" && timeout 20 tail --pid="$orca_pid" -f /dev/null
    orca_pid=
}
# The log's length, to look only at what comes after it.
mark() { wc -l <"$log"; }
# wait_for PATTERN FROM SECONDS: the first line after line FROM of the log that matches PATTERN
# (extended regex), waiting at most SECONDS; prints it, or fails with nothing.
wait_for() {
    local line
    for _ in $(seq $(($3 * 5))); do
        line=$(tail -n +$(($2 + 1)) "$log" | grep -E -m1 -- "$1")
        [ -n "$line" ] && { echo "$line"; return 0; }
        sleep 0.2
    done
    return 1
}
said() { wait_for "SPEECH OUTPUT: '$1" "$2" "${3:-30}"; }
# Seconds from $1 (date +%s.%N) to the time at the start of log line $2 (today, local time).
seconds_until() {
    local at
    at=$(date -d "$(echo "$2" | cut -d' ' -f1)" +%s.%N)
    /usr/bin/python3 -c "print('%.2f' % ($at - $1))"
}

# The accessibility bus, up before any client as in a desktop session (started on demand through
# the session bus, and waited for, so that everyone finds the same one).
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null

# Orca started after the program: it hears the active window once it listens.
start_app
m=0
start_orca
if said "Velomire frame" "$m" 30 >/dev/null; then
    pass "Orca started after the program hears 'Velomire frame'"
else
    fail "Orca started after the program did not say 'Velomire frame'; what it had of the program:"
    grep -E 'Velomire|active window' "$log" | head -20 | sed 's/^/  orca: /' >&2
fi
close_app_expecting_success

# The harness: a GTK dialog, activated, makes Orca say its title and role. zenity 4 (Debian 13)
# is GTK 4, whose first events name objects it does not answer for yet, which Orca 48 drops as
# defunct: so the dialog is activated again once a second one has been, as a user switching
# windows would (GTK 3's zenity is heard from its start as well).
m=$(mark)
zenity --info --title=Control --text=x >/dev/null 2>&1 &
zenity_pid=$!
zenity --info --title=Other --text=y >/dev/null 2>&1 &
zenity_pid="$zenity_pid $!"
# Both listed: on a loaded machine the second may come up first.
for _ in $(seq 200); do
    [ "$(wmctrl -l | grep -cE ' (Control|Other)$')" -ge 2 ] && break
    sleep 0.1
done
# Switched again when Orca has said nothing of it yet: GTK 4 may still be making its objects.
heard=1
for _ in 1 2 3; do
    wmctrl -a Other
    sleep 1
    wmctrl -a Control
    said "Control dialog" "$m" 20 >/dev/null && { heard=0; break; }
done
check "control: a GTK dialog, activated, is heard ('Control dialog')" [ $heard = 0 ]

# The program started with Orca running: heard within a few seconds of its start.
m=$(mark)
running_from=$m
t0=$(date +%s.%N)
start_app
if line=$(said "Velomire frame" "$m" 30); then
    delay=$(seconds_until "$t0" "$line")
    check "heard 'Velomire frame' ${delay} s after start (at most 10 s)" near "$delay" 5 5
else
    fail "Orca did not say 'Velomire frame' after the program started"
fi

# Another window is activated, then ours again.
m=$(mark)
wmctrl -a Control
check "the dialog, activated, is heard" said "Control dialog" "$m" 30
m=$(mark)
wmctrl -a Velomire
check "the program, activated again, is heard" said "Velomire frame" "$m" 30

# Where am I names the window; flat review's current line reaches the busy indicator (given by
# signal: see orca_logged.py).
m=$(mark)
kill -USR1 "$orca_pid"
check "where-am-I names the window" said ".*Velomire" "$m" 20
m=$(mark)
kill -USR2 "$orca_pid"
check "flat review reaches the progress bar" wait_for "TEST REVIEW LINE: .* on \[progress bar" "$m" 20

# Nothing Orca asked of the running program failed, from its start to here. (Events of a program
# that has closed can reach Orca after it has gone, which it may log as errors of its own.)
errors=$(tail -n +$((running_from + 1)) "$log" | grep -E -c 'Traceback|EXCEPTION|ERROR')
check "no error in Orca's log while the program ran ($errors)" [ "$errors" -eq 0 ]
[ "$errors" -eq 0 ] || tail -n +$((running_from + 1)) "$log" | grep -E 'Traceback|EXCEPTION|ERROR' |
    head -20 | sed 's/^/  orca: /' >&2

close_app_expecting_success
stop
finish
