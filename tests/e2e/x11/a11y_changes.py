#!/usr/bin/python3
"""How the accessible tree follows the X11 window (after a11y_check.py has checked it as shown):
the extents after a resize and a move, what lies at a point, focus refused, and the events a
screen reader hears.

  a11y_changes.py WID SCALE   -> exit 0 when everything holds; one line per check
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux"))
import a11y_check  # noqa: E402
from a11y_check import check  # noqa: E402

wid, scale = sys.argv[1], float(sys.argv[2])


def client_geometry():
    out = subprocess.run(["xwininfo", "-id", wid], check=True, capture_output=True,
                         text=True).stdout
    get = lambda key: int(next(l for l in out.splitlines() if key in l).split(":")[1])
    return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"),
            get("Height"))


app, frame, bar = a11y_check.find()
check("the application 'Velomire' is listed", app is not None)
if app is None:
    sys.exit(1)

subprocess.run(["xdotool", "windowsize", wid, "640", "480"], check=True)
time.sleep(0.3)
a11y_check.expect_extents(frame, bar, scale, client_geometry(), "after a resize to 640x480")

subprocess.run(["xdotool", "windowmove", wid, "100", "120"], check=True)
time.sleep(0.3)
a11y_check.expect_extents(frame, bar, scale, client_geometry(), "after a move")

fx, fy, _, _ = client_geometry()
hit = frame.queryComponent().getAccessibleAtPoint(fx + 20, fy + 20, pyatspi.DESKTOP_COORDS)
check("the progress bar is what lies at a point inside the slot",
      hit is not None and hit.getRole() == pyatspi.ROLE_PROGRESS_BAR)
check("a client asking the bar to take focus gets no", not bar.queryComponent().grabFocus())

# Events: none while the tree stays the same (the spinner keeps frames coming all the time), and
# bounds-changed once a resize has moved the bar.
from gi.repository import GLib  # noqa: E402

events = []


def on_event(event):
    try:
        if event.source.getApplication().name == "Velomire":
            events.append(event.type)
    except Exception:  # an object that went away meanwhile
        pass


def listen(seconds, action=None):
    events.clear()
    if action:
        GLib.timeout_add(100, lambda: action() and False)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    return list(events)


pyatspi.Registry.registerEventListener(on_event, "object:bounds-changed",
                                       "object:children-changed")
steady = listen(1.5)
check("no events while the tree stays the same (got %s)" % steady, steady == [])
resized = listen(1.5, lambda: subprocess.run(["xdotool", "windowsize", wid, "700", "500"]))
check("a resize raises bounds-changed on the bar (got %s)" % resized,
      any(str(t).startswith("object:bounds-changed") for t in resized))
sys.exit(1 if a11y_check.failures else 0)
