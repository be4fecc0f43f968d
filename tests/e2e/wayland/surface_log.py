#!/usr/bin/python3
"""The program's window surface as its protocol log (WAYLAND_DEBUG=1) shows it: what the
compositor said of the surface's scale and every frame the surface committed, in order. Reads
libwayland's two forms of object names (wl_buffer@12 up to 1.21, wl_buffer#12 from 1.22).

  surface_log.py LOG

One line each:
  said NAME ARGS     the compositor's word: preferred_scale (wp_fractional_scale_v1, 120ths),
                     preferred_buffer_scale, enter, leave (wl_surface) or configure (xdg_toplevel)
  frame WxH S DxE T  a commit with a buffer: the buffer's size (? where the log shows no
                     creation of it), the buffer scale, the viewport's destination (-1x-1: none),
                     the log's time (ms)
  offers NAME        a global the program bound (wp_fractional_scale_manager_v1, ...)
"""
import re
import sys

ID = r"[#@](\d+)"
bound = re.compile(r'-> wl_registry' + ID + r'\.bind\(\d+, "([a-z_0-9]+)"')
created = re.compile(r"-> wl_shm_pool" + ID + r"\.create_buffer\(new id wl_buffer" + ID +
                     r", \d+, (\d+), (\d+),")
frame_asked = re.compile(r"-> (wl_surface" + ID + r")\.frame\(")
surface_call = re.compile(r"-> wl_surface" + ID + r"\.(attach|set_buffer_scale|commit)\((.*)\)")
viewport_made = re.compile(r"get_viewport\(new id wp_viewport" + ID + r", wl_surface" + ID)
viewport_dest = re.compile(r"-> wp_viewport" + ID + r"\.set_destination\((-?\d+), (-?\d+)\)")
event = re.compile(r"\] (?:\{[^}]*\} )?(wl_surface|wp_fractional_scale_v1|xdg_toplevel)" + ID +
                   r"\.(enter|leave|preferred_buffer_scale|preferred_scale|configure)\((.*)\)")

lines = open(sys.argv[1], errors="replace").read().splitlines()
# The window's surface is the one that asks for frame callbacks (libdecor's own do not).
window = next((m.group(2) for m in map(frame_asked.search, lines) if m), None)
if window is None:
    sys.exit(0)
sizes = {}  # wl_buffer id: "WxH"
viewport = next((m.group(1) for m in map(viewport_made.search, lines) if m and m.group(2) == window),
                None)
attached, scale, dest = None, "1", "-1x-1"
out = []
for line in lines:
    if m := bound.search(line):
        out.append("offers " + m.group(2))
    elif m := created.search(line):
        sizes[m.group(2)] = "%sx%s" % (m.group(3), m.group(4))
    elif (m := viewport_dest.search(line)) and m.group(1) == viewport:
        dest = "%sx%s" % (m.group(2), m.group(3))
    elif (m := surface_call.search(line)) and m.group(1) == window:
        call, args = m.group(2), m.group(3)
        if call == "attach":
            buffer = re.search(r"wl_buffer" + ID, args)
            attached = buffer.group(1) if buffer else None
        elif call == "set_buffer_scale":
            scale = args
        elif attached is not None:  # a commit that shows a buffer
            time = re.match(r"\[ *([0-9.]+)\]", line)
            out.append("frame %s %s %s %s" % (sizes.get(attached, "?"), scale, dest,
                                              time.group(1) if time else "0"))
            attached = None
    elif (m := event.search(line)) and (m.group(1) != "wl_surface" or m.group(2) == window):
        out.append("said %s %s" % (m.group(3), m.group(4)))
print("\n".join(out))
