#!/usr/bin/python3
"""Presses keys in a headless mutter through its remote-desktop interface on the session bus, as a
person at the keyboard would: each argument is a chord of X keysym names joined by "+", pressed in
order and released in reverse (mutter's remote-desktop session lives as long as this process's
bus connection, so one process does all of it).

  mutter_keys.py Alt_L+F4 [Control_L+equal ...]
"""
import sys
import time

from gi.repository import Gio, GLib

KEYSYMS = {"Alt_L": 0xffe9, "Control_L": 0xffe3, "Shift_L": 0xffe1, "F4": 0xffc1,
           "equal": 0x3d, "minus": 0x2d, "0": 0x30}
bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(path, interface, method, args=None):
    return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method, args, None,
                         Gio.DBusCallFlags.NONE, 5000, None)


session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
               "CreateSession").unpack()[0]
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
call(session, SESSION, "Start")
# mutter makes the session's keyboard device at its first key, and the seat's keyboard comes with
# it: a Shift alone first, then time for the client to get its wl_keyboard, or the first presses
# would reach nobody.
for state in (True, False):
    call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEYSYMS["Shift_L"], state)))
time.sleep(1.0)
for chord in sys.argv[1:]:
    keys = [KEYSYMS[k] for k in chord.split("+")]
    for k in keys:
        call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (k, True)))
    for k in reversed(keys):
        call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (k, False)))
    time.sleep(0.1)
call(session, SESSION, "Stop")
