#!/usr/bin/python3
"""What a screen reader finds, through pyatspi: the application, its frame named by the window's
title, and one progress bar with no name and no progress whose extents are the spinner's slot (the
slot lies 8 points inside the client area on every side).

  a11y_check.py SCALE X Y WIDTH HEIGHT   -> exit 0 when everything holds; one line per check
      SCALE: pixels per point; X Y WIDTH HEIGHT: the client area in screen pixels. On Wayland a
      client knows nothing of where its window is, so every extent is relative to the window:
      give 0 0 there.

Also a module: x11/a11y_changes.py checks with it how the extents follow a resize and a move.
"""
import sys
import time

import pyatspi

failures = 0


def check(what, ok):
    global failures
    print(("ok: " if ok else "FAIL: ") + what, flush=True)
    failures += 0 if ok else 1


def find(timeout=10.0):
    """The application, its frame and the progress bar, once the tree has been built."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Velomire" and app.childCount == 1 \
                    and app[0].childCount == 1:
                return app, app[0], app[0][0]
        time.sleep(0.1)
    return None, None, None


def expect_tree(app, frame, bar):
    check("its one child is a frame", frame.getRole() == pyatspi.ROLE_FRAME)
    check("the frame is named 'Velomire' (got %r)" % frame.name, frame.name == "Velomire")
    check("the frame's parent is the application", frame.parent.name == "Velomire" and
          frame.parent.getRole() == pyatspi.ROLE_APPLICATION)
    check("the frame's one child is a progress bar", bar.getRole() == pyatspi.ROLE_PROGRESS_BAR)
    check("the progress bar has no name (got %r)" % bar.name, bar.name == "")
    # No progress to report: the range is the single point 0, which screen readers take for busy.
    value = bar.queryValue()
    check("the progress bar measures nothing (value %s in %s..%s)" %
          (value.currentValue, value.minimumValue, value.maximumValue),
          (value.minimumValue, value.maximumValue, value.currentValue) == (0, 0, 0))
    states = bar.getState()
    check("and is indeterminate", states.contains(pyatspi.STATE_INDETERMINATE))
    check("the progress bar's index in its parent is 0", bar.getIndexInParent() == 0)
    check("the progress bar is enabled, visible, showing",
          all(states.contains(s) for s in (pyatspi.STATE_ENABLED, pyatspi.STATE_VISIBLE,
                                           pyatspi.STATE_SHOWING)))


def extents(accessible, coords):
    e = accessible.queryComponent().getExtents(coords)
    return (e.x, e.y, e.width, e.height)


def expect_extents(frame, bar, scale, client, what):
    """The frame covers the client area (X, Y, WIDTH, HEIGHT), the bar the spinner's slot in it,
    in screen and in window coordinates; waits for a change to show from the next frame on."""
    x, y, w, h = client
    inset = round(8 * scale)
    size = (round((w / scale - 8) * scale) - inset, round((h / scale - 8) * scale) - inset)
    for coords, name, want in ((pyatspi.DESKTOP_COORDS, "screen", (x + inset, y + inset) + size),
                               (pyatspi.WINDOW_COORDS, "window", (inset, inset) + size)):
        for _ in range(100):
            got = extents(bar, coords)
            if got == want:
                break
            time.sleep(0.1)
        check("%s: progress bar in %s coordinates %s, want %s" % (what, name, got, want),
              got == want)
    got = extents(frame, pyatspi.DESKTOP_COORDS)
    check("%s: the frame's extents %s are the client area" % (what, got), got == tuple(client))


if __name__ == "__main__":
    scale, client = float(sys.argv[1]), tuple(int(v) for v in sys.argv[2:6])
    app, frame, bar = find()
    check("the application 'Velomire' is listed", app is not None)
    if app is None:
        sys.exit(1)
    expect_tree(app, frame, bar)
    expect_extents(frame, bar, scale, client, "as shown")
    sys.exit(1 if failures else 0)
