#!/usr/bin/python3
"""A stranger posing as the AT-SPI registry: COUNT EventListenerRegistered signals for "window:"
(the body registries send), then COUNT of the same with a wrong body, all broadcast from the
script's own connection on the accessibility bus at the registry's path. A program that believed
them would take a screen reader for listening and start emitting.

  atspi_forged_listeners.py COUNT
"""
import sys

from gi.repository import Gio, GLib

count = int(sys.argv[1])
session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                            GLib.VariantType("(s)"), 0, 5000, None).unpack()[0]
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
    Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
path, interface = "/org/a11y/atspi/registry", "org.a11y.atspi.Registry"
for i in range(count):
    bus.emit_signal(None, path, interface, "EventListenerRegistered",
                    GLib.Variant("(ssas)", (":1.%d" % (1000 + i), "window:", [])))
for _ in range(count):
    bus.emit_signal(None, path, interface, "EventListenerRegistered", GLib.Variant("(i)", (7,)))
bus.flush_sync(None)
print("%d forged and %d malformed registrations sent" % (count, count))
