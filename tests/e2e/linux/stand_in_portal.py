#!/usr/bin/python3
"""A stand-in for the desktop's settings portal, on the test's own session bus.

Owns org.freedesktop.portal.Desktop and serves org.freedesktop.portal.Settings for
org.freedesktop.appearance: color-scheme (0 no preference, 1 dark, 2 light) and contrast
(0 normal, 1 high). With --read-only it behaves like portals of version 1, which lack ReadOne and
wrap Read's answer in two variants. The test steers it through org.velomire.Test.Set(key, value),
which emits SettingChanged as a real portal does; Flip(count) emits count changes of color-scheme
between dark and light as fast as it can, ending on the current value; Junk() emits the malformed
changes a broken portal might (no value, a string value). Prints READY once the name is owned.

  stand_in_portal.py [--read-only] COLOR_SCHEME [CONTRAST]
"""
import sys

from gi.repository import Gio, GLib

args = [a for a in sys.argv[1:] if not a.startswith("--")]
read_only = "--read-only" in sys.argv
values = {"color-scheme": int(args[0]), "contrast": int(args[1]) if len(args) > 1 else 0}
NAMESPACE, PATH = "org.freedesktop.appearance", "/org/freedesktop/portal/desktop"
XML = """<node>
 <interface name="org.freedesktop.portal.Settings">
  <method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/></method>
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  %s
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  <property name="version" type="u" access="read"/>
 </interface>
 <interface name="org.velomire.Test">
  <method name="Set"><arg type="s" direction="in"/><arg type="u" direction="in"/></method>
  <method name="Flip"><arg type="u" direction="in"/></method>
  <method name="Junk"/>
 </interface>
</node>""" % ("" if read_only else
              '<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>'
              '<arg type="v" direction="out"/></method>')


def on_call(conn, sender, path, interface, method, params, invocation):
    if method == "ReadAll":
        invocation.return_value(GLib.Variant("(a{sa{sv}})", ({NAMESPACE: {
            k: GLib.Variant("u", v) for k, v in values.items()}},)))
    elif method in ("Read", "ReadOne"):
        namespace, key = params.unpack()
        if namespace != NAMESPACE or key not in values:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                         "Requested setting not found")
            return
        value = GLib.Variant("u", values[key])
        if method == "Read":
            value = GLib.Variant("v", value)  # the older method's extra wrapping
        invocation.return_value(GLib.Variant("(v)", (value,)))
    elif method == "Set":
        key, value = params.unpack()
        values[key] = value
        conn.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                         GLib.Variant("(ssv)", (NAMESPACE, key, GLib.Variant("u", value))))
        invocation.return_value(None)
    elif method == "Flip":
        (count,) = params.unpack()
        last = values["color-scheme"]
        for i in range(count):
            value = last if (count - i) % 2 == 1 else (1 if last == 2 else 2)
            conn.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                             GLib.Variant("(ssv)", (NAMESPACE, "color-scheme",
                                                    GLib.Variant("u", value))))
        invocation.return_value(None)
    elif method == "Junk":
        conn.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                         GLib.Variant("(ss)", (NAMESPACE, "color-scheme")))
        conn.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                         GLib.Variant("(ssv)", (NAMESPACE, "color-scheme",
                                                GLib.Variant("s", "light"))))
        invocation.return_value(None)


def on_bus(conn, name):
    for interface in Gio.DBusNodeInfo.new_for_xml(XML).interfaces:
        conn.register_object(PATH, interface, on_call,
                             lambda *a: GLib.Variant("u", 1 if read_only else 2), None)


loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, on_bus,
                 lambda c, n: print("READY", flush=True), lambda c, n: loop.quit())
loop.run()
