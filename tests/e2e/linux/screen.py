#!/usr/bin/python3
"""Reads a window's pixels as a user sees them, through the X server (ImageMagick's import), or
from a binary PPM file (a Wayland compositor's screenshot) with WID given as file:PATH.

  screen.py pixel WID X Y        -> "R G B"
  screen.py summary WID          -> "panel=R,G,B arc=R,G,B radius=F width=W height=H stray=N"
      panel: the colour at (2, 2); arc: the pixel farthest from the panel colour; radius: how far
      from the window's centre the arc's line reaches (pixels at least half-way from panel to arc);
      stray: pixels beyond the arc's reach (and its edge's smoothing) that are not exactly the
      panel colour, such as a picture left from an earlier frame that was not redrawn.
"""
import math
import subprocess
import sys


def grab(wid):
    if wid.startswith("file:"):
        with open(wid[5:], "rb") as f:
            ppm = f.read()
    else:
        ppm = subprocess.run(["import", "-window", wid, "-depth", "8", "ppm:-"], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    # Binary PPM: "P6 <w> <h> <max>" then RGB bytes.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        if ppm[pos:pos + 1] == b"#":
            pos = ppm.index(b"\n", pos) + 1
            continue
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    pos += 1
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    return int(fields[1]), int(fields[2]), ppm[pos:]


def main():
    what, wid = sys.argv[1], sys.argv[2]
    w, h, data = grab(wid)

    def px(x, y):
        i = 3 * (y * w + x)
        return data[i], data[i + 1], data[i + 2]

    if what == "pixel":
        print(*px(int(sys.argv[3]), int(sys.argv[4])))
        return
    panel = px(2, 2)
    colours = {data[i:i + 3] for i in range(0, len(data), 3)}
    arc = max(colours, key=lambda c: sum(abs(a - b) for a, b in zip(c, panel)))
    # Pixels at least half-way from the panel to the arc (by red, which both themes vary).
    span = abs(arc[0] - panel[0])
    table = bytes(1 if span and abs(v - panel[0]) * 2 >= span else 0 for v in range(256))
    red = data[0::3].translate(table)
    cx, cy = w / 2.0, h / 2.0
    radius = 0.0
    for y in range(h):
        row = red[y * w:(y + 1) * w]
        # The farthest marked pixel of a row is its first or its last one.
        for x in (row.find(1), row.rfind(1)):
            if x >= 0:
                # Distance to the pixel's outer corner as seen from the centre.
                dx = abs(x + 0.5 - cx) + 0.5
                dy = abs(y + 0.5 - cy) + 0.5
                radius = max(radius, math.hypot(dx, dy))
    stray = 0
    reach = (radius + 1.5) ** 2
    panel_bytes = bytes(panel)
    for y in range(h):
        row = data[3 * y * w:3 * (y + 1) * w]
        if row == panel_bytes * w:
            continue
        for x in range(w):
            if row[3 * x:3 * x + 3] != panel_bytes and \
                    (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > reach:
                stray += 1
    arc = tuple(arc)
    print("panel=%d,%d,%d arc=%d,%d,%d radius=%.2f width=%d height=%d stray=%d"
          % (panel + arc + (radius, w, h, stray)))


main()
