#!/usr/bin/python3
"""A screen reader gone wild: COUNT Component.GetExtents calls to the program with PID, all sent
before the first answer is read (pipelined), on the accessibility bus. Prints how many were
answered, and exits 1 if not all were within the time limit.

  atspi_flood.py PID COUNT [SECONDS]
"""
import sys

from gi.repository import Gio, GLib

pid, count = int(sys.argv[1]), int(sys.argv[2])
limit = float(sys.argv[3]) if len(sys.argv) > 3 else 60.0
session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                            GLib.VariantType("(s)"), 0, 5000, None).unpack()[0]
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
    Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def call_daemon(method, args, reply):
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         method, args, GLib.VariantType(reply), 0, 5000, None).unpack()[0]


target = None
for name in call_daemon("ListNames", None, "(as)"):
    if not name.startswith(":"):
        continue
    try:
        if call_daemon("GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)") == pid:
            target = name
    except GLib.Error:
        pass
if not target:
    print("the program is not on the accessibility bus")
    sys.exit(1)

loop = GLib.MainLoop()
answered = 0


def done(conn, result):
    global answered
    try:
        conn.call_finish(result)
    except GLib.Error:
        pass
    answered += 1
    if answered == count:
        loop.quit()


for _ in range(count):
    bus.call(target, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Component", "GetExtents",
             GLib.Variant("(u)", (0,)), None, 0, int(limit * 1000), None, done)
GLib.timeout_add(int(limit * 1000), loop.quit)
loop.run()
print(f"{answered} of {count} answered")
sys.exit(0 if answered == count else 1)
