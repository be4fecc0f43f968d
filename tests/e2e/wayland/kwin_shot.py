#!/usr/bin/python3
"""The active window's content as KWin composites it, at the output's own resolution, through
KWin's screenshot interface on the session bus (KWin must run with
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1: the tests are no desktop entry it knows). Writes a binary
PPM that screen.py reads, and prints "WIDTHxHEIGHT scale=S".

  kwin_shot.py OUT.ppm
"""
import os
import sys

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
read_end, write_end = os.pipe()
fds = Gio.UnixFDList.new()
index = fds.append(write_end)
os.close(write_end)
options = {"include-decoration": GLib.Variant("b", False),
           "include-cursor": GLib.Variant("b", False),
           "native-resolution": GLib.Variant("b", True)}
reply, _ = bus.call_with_unix_fd_list_sync(
    "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveWindow",
    GLib.Variant("(a{sv}h)", (options, index)), GLib.VariantType("(a{sv})"),
    Gio.DBusCallFlags.NONE, 5000, fds, None)
meta = reply.unpack()[0]
width, height, stride = meta["width"], meta["height"], meta["stride"]
# The list keeps its own copy of the write end open, so read exactly the image, not to the end.
data = bytearray()
while len(data) < stride * height:
    chunk = os.read(read_end, stride * height - len(data))
    if not chunk:
        break
    data += chunk
if len(data) < stride * height or meta.get("type") != "raw":
    sys.exit("kwin_shot.py: short or unknown image %s" % meta)
# 32-bit pixels in memory order B, G, R, A (Qt's ARGB32 and RGB32 on a little-endian machine).
px = b"".join(bytes(data[y * stride:y * stride + width * 4]) for y in range(height))
rgb = bytearray(width * height * 3)
rgb[0::3], rgb[1::3], rgb[2::3] = px[2::4], px[1::4], px[0::4]
with open(sys.argv[1], "wb") as f:
    f.write(b"P6 %d %d 255\n" % (width, height) + bytes(rgb))
print("%dx%d scale=%s" % (width, height, meta.get("scale")))
