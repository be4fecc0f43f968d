#!/usr/bin/python3
"""What a screen reader finds on Wayland, through pyatspi: the application, its frame named by the
window's title, one progress bar; since Wayland tells a client nothing of where its window is,
every extent is relative to the window, whatever coordinates are asked for.

  a11y_check.py WIDTH HEIGHT SCALE   -> exit 0 when everything holds; one line per check
      WIDTH x HEIGHT: the window's content in physical pixels; SCALE: pixels per point
"""
import sys
import time

import pyatspi

width, height, scale = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
failures = 0


def check(what, ok):
    global failures
    print(("ok: " if ok else "FAIL: ") + what, flush=True)
    failures += 0 if ok else 1


def find(timeout=10.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Velomire" and app.childCount == 1 \
                    and app[0].childCount == 1:
                return app, app[0], app[0][0]
        time.sleep(0.1)
    return None, None, None


app, frame, bar = find()
check("the application 'Velomire' is listed", app is not None)
if app is None:
    sys.exit(1)
check("the frame is named 'Velomire' (got %r)" % frame.name,
      frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Velomire")
check("the frame's one child is a progress bar", bar.getRole() == pyatspi.ROLE_PROGRESS_BAR)
# The spinner's slot lies 8 points inside the client area on every side.
inset = round(8 * scale)
want = (inset, inset, round((width / scale - 8) * scale) - inset,
        round((height / scale - 8) * scale) - inset)
for coords, name in ((pyatspi.DESKTOP_COORDS, "screen"), (pyatspi.WINDOW_COORDS, "window")):
    got = None
    for _ in range(100):
        e = bar.queryComponent().getExtents(coords)
        got = (e.x, e.y, e.width, e.height)
        if got == want:
            break
        time.sleep(0.1)
    check("progress bar in %s coordinates %s, want %s (relative to the window)" % (name, got, want),
          got == want)
e = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check("the frame is the window's content at 0,0 (got %s)" % ((e.x, e.y, e.width, e.height),),
      (e.x, e.y, e.width, e.height) == (0, 0, width, height))
sys.exit(1 if failures else 0)
