#!/usr/bin/python3
"""What a screen reader finds, through pyatspi: the application, its frame named by the window's
title, and one progress bar with no name and no progress whose extents are the spinner's slot in
screen pixels (the slot lies 8 points inside the client area on every side).

  a11y_check.py WID SCALE   -> exit 0 when everything holds; one line per check
"""
import subprocess
import sys
import time

import pyatspi

wid, scale = sys.argv[1], float(sys.argv[2])
failures = 0


def check(what, ok):
    global failures
    print(("ok: " if ok else "FAIL: ") + what, flush=True)
    failures += 0 if ok else 1


def client_geometry():
    out = subprocess.run(["xwininfo", "-id", wid], check=True, capture_output=True,
                         text=True).stdout
    get = lambda key: int(next(l for l in out.splitlines() if key in l).split(":")[1])
    return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"),
            get("Height"))


def find(timeout=10.0):
    """The application, its frame and the progress bar, once the tree has been built."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "Velomire":
                continue
            if app.childCount == 1 and app[0].childCount == 1:
                return app, app[0], app[0][0]
        time.sleep(0.1)
    return None, None, None


def expect_extents(bar, what):
    x, y, w, h = client_geometry()
    inset = round(8 * scale)
    want = (x + inset, y + inset, round((w / scale - 8) * scale) - inset,
            round((h / scale - 8) * scale) - inset)
    for _ in range(30):  # a resize shows from the next frame on
        e = bar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        got = (e.x, e.y, e.width, e.height)
        if got == want:
            break
        time.sleep(0.1)
    check("%s: progress bar extents %s, want %s" % (what, got, want), got == want)
    e = bar.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    check("%s: in window coordinates (%d, %d)" % (what, e.x, e.y),
          (e.x, e.y) == (inset, inset))


app, frame, bar = find()
check("the application 'Velomire' is listed", app is not None)
if app is None:
    sys.exit(1)
check("its one child is a frame", frame.getRole() == pyatspi.ROLE_FRAME)
check("the frame is named 'Velomire' (got %r)" % frame.name, frame.name == "Velomire")
check("the frame's parent is the application", frame.parent.name == "Velomire" and
      frame.parent.getRole() == pyatspi.ROLE_APPLICATION)
check("the frame's one child is a progress bar", bar.getRole() == pyatspi.ROLE_PROGRESS_BAR)
check("the progress bar has no name (got %r)" % bar.name, bar.name == "")
# No progress to report: the range is the single point 0, which screen readers take for "busy".
value = bar.queryValue()
check("the progress bar measures nothing (value %s in %s..%s)" %
      (value.currentValue, value.minimumValue, value.maximumValue),
      (value.minimumValue, value.maximumValue, value.currentValue) == (0, 0, 0))
check("and is indeterminate", bar.getState().contains(pyatspi.STATE_INDETERMINATE))
check("the progress bar's index in its parent is 0", bar.getIndexInParent() == 0)
states = bar.getState()
check("the progress bar is enabled, visible, showing",
      all(states.contains(s) for s in (pyatspi.STATE_ENABLED, pyatspi.STATE_VISIBLE,
                                       pyatspi.STATE_SHOWING)))
fx, fy, fw, fh = client_geometry()
e = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check("the frame's extents are the client area", (e.x, e.y, e.width, e.height) == (fx, fy, fw, fh))
expect_extents(bar, "as shown")

subprocess.run(["xdotool", "windowsize", wid, "640", "480"], check=True)
expect_extents(bar, "after a resize to 640x480")

subprocess.run(["xdotool", "windowmove", wid, "100", "120"], check=True)
time.sleep(0.3)
expect_extents(bar, "after a move")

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
sys.exit(1 if failures else 0)
