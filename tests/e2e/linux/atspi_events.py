#!/usr/bin/python3
"""What a screen reader's event listener hears from the program, through pyatspi.

  atspi_events.py SECONDS EVENT...   listens for SECONDS to the given event types ("window:",
      "object:state-changed:active", ...) and prints "LISTENING" once registered, then one line
      per event from the application named Velomire, as it comes: TYPE DETAIL1 ROLE NAME
      (events from an application that has already gone print "? ?" for ROLE NAME)
"""
import sys

import pyatspi
from gi.repository import GLib


def on_event(event):
    try:
        app = event.source.getApplication()
        if app is None or app.name != "Velomire":
            return
        role, name = event.source.getRoleName(), event.source.name
    except Exception:  # the program has closed meanwhile
        role, name = "?", "?"
    print("%s %d %s %s" % (event.type, event.detail1, role.replace(" ", "-"), name), flush=True)


pyatspi.Registry.registerEventListener(on_event, *sys.argv[2:])
print("LISTENING", flush=True)
GLib.timeout_add(int(float(sys.argv[1]) * 1000), lambda: pyatspi.Registry.stop() and False)
pyatspi.Registry.start()
