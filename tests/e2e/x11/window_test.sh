#!/bin/bash
# First appearance and closing: title, client size, icon, the dark fallback's exact colours with no
# settings portal on the bus, command-line arguments ignored, resizing, closing through the window
# manager; then the same without a session bus, and with GLX in place of EGL.
. "$(dirname "$0")/lib.sh"

start_app --unknown-option -x 42
check "title is Velomire" [ "$(xdotool getwindowname "$wid")" = "Velomire" ]
check "client area is 800x600 (got $(client_size))" [ "$(client_size)" = "800x600" ]

s=$(wait_for_view 800x600 27,27,27)
echo "screen: $s"
check "dark panel 27,27,27 with no portal" [ "$(echo "$s" | field panel)" = "27,27,27" ]
check "white arc 255,255,255" [ "$(echo "$s" | field arc)" = "255,255,255" ]
# The arc's line (width 3 points) lies on a circle of radius 48 points: it reaches 49.5 points,
# plus the anti-aliased fringe, from the centre of the 100-point square.
r=$(echo "$s" | field radius)
check "arc reaches $r px from the centre, about 49.5 + fringe" near "$r" 50 1

icon=$(xprop -id "$wid" _NET_WM_ICON | head -1)
check "_NET_WM_ICON holds the icon ($icon)" grep -q "Icon (64 x 64)" <<<"$icon"
check "_NET_WM_PID is the process id" \
    [ "$(xprop -id "$wid" _NET_WM_PID | awk '{print $3}')" = "$app_pid" ]
# Xvfb renders nothing directly for its clients: GLX, which presents only the changed part, is set
# up alone, without EGL's driver beside it.
check "no direct rendering: GLX alone, EGL's driver not loaded" \
    bash -c "! grep -q libEGL_mesa /proc/$app_pid/maps"

# Resizing draws at the new size at once.
xdotool windowsize "$wid" 640 480
s=$(wait_for_view 640x480 27,27,27)
check "resized client is 640x480 ($(echo "$s" | field width)x$(echo "$s" | field height))" \
    [ "$(echo "$s" | field width)x$(echo "$s" | field height)" = "640x480" ]
check "panel still exact after resize" [ "$(echo "$s" | field panel)" = "27,27,27" ]
check "nothing of the 800x600 picture left ($(echo "$s" | field stray) stray pixels)" \
    [ "$(echo "$s" | field stray)" = 0 ]

# Minimised and restored: the program keeps running and shows the panel as before.
xdotool windowminimize "$wid"
sleep 0.5
check "still running while minimised" kill -0 "$app_pid"
wmctrl -i -a "$wid"
s=$(wait_for_view 640x480 27,27,27)
check "restored at 640x480 with the exact panel ($(echo "$s" | field panel))" \
    [ "$(echo "$s" | field width)x$(echo "$s" | field height) $(echo "$s" | field panel)" = "640x480 27,27,27" ]
check "restored: every pixel beyond the arc is the panel's" [ "$(echo "$s" | field stray)" = 0 ]

close_app_expecting_success

# Without any session bus (so no portal, no accessibility bus) nothing changes for the user.
DBUS_SESSION_BUS_ADDRESS= start_app
check "no session bus: window shown at 800x600 ($(client_size))" [ "$(client_size)" = "800x600" ]
check "no session bus: dark fallback" [ "$(summary | field panel)" = "27,27,27" ]
close_app_expecting_success

# Without EGL, GLX serves: the same window and the same exact colours.
__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json start_app
s=$(wait_for_view 800x600 27,27,27)
check "GLX fallback: 800x600 ($(client_size))" [ "$(client_size)" = "800x600" ]
check "GLX fallback: panel 27,27,27 ($(echo "$s" | field panel))" [ "$(echo "$s" | field panel)" = "27,27,27" ]
check "GLX fallback: arc 255,255,255 ($(echo "$s" | field arc))" [ "$(echo "$s" | field arc)" = "255,255,255" ]
close_app_expecting_success
finish
