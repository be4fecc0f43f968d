#!/usr/bin/python3
"""Orca with its debug log written line by line, so that a test can watch it while Orca runs.

  orca_logged.py LOG [ORCA ARGS...]

Keys typed through XTEST do not reach Orca on a virtual display, so two of its commands can be
given by signal, run by the same handlers as their key bindings: SIGUSR1 is where-am-I, SIGUSR2
flat review's current line. Each is logged as "TEST COMMAND: <handler>" before it runs, and the
flat review line (which Orca does not log with speech off) and the object it is on as
"TEST REVIEW LINE: '<line>' on [<role> | <name>]".
"""
import runpy
import signal
import sys

from gi.repository import GLib
from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)


def command(name):
    from orca import orca_state
    script = orca_state.activeScript
    debug.println(debug.LEVEL_INFO, "TEST COMMAND: %s" % name, True)
    if script is not None:
        script.inputEventHandlers[name].processInputEvent(script, None)
        # With speech off Orca logs no flat review line: this is what it would have said.
        if name == "reviewCurrentLineHandler":
            debug.println(debug.LEVEL_INFO, "TEST REVIEW LINE: %r on %s" % (
                getattr(script, "currentReviewContents", None),
                script.getFlatReviewContext().getCurrentAccessible()), True)
    return GLib.SOURCE_CONTINUE


GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, command, "whereAmIBasicHandler")
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, command, "reviewCurrentLineHandler")
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
