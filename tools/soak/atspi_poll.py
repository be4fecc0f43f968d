#!/usr/bin/python3
"""One look at the program as a screen reader takes it, for the soak: finds the application
"velomire" on the accessibility bus, its frame and the progress bar under it, and reads the bar's
role and extents. Prints one line: "atspi ok ..." or "atspi missing ...". Exit status 0 either
way unless pyatspi itself fails: the soak counts the answers, it does not stop on one.
"""
import sys
import time

import pyatspi


def look():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or "velomire" not in (app.name or "").lower():
            continue
        for j in range(app.childCount):
            frame = app.getChildAtIndex(j)
            if frame is None or frame.childCount == 0:
                continue
            bar = frame.getChildAtIndex(0)
            e = bar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return (f"atspi ok frame={frame.name} role={bar.getRoleName().replace(' ', '_')} "
                    f"extents={e.x},{e.y},{e.width},{e.height}")
    return None


def main():
    # The program builds its tree once a client first asks; that takes a moment.
    deadline = time.time() + 5
    while True:
        found = look()
        if found or time.time() > deadline:
            break
        time.sleep(0.2)
    print(found or "atspi missing")
    return 0


sys.exit(main())
