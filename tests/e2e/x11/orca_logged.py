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
# One line into that log: Orca 48 names it print_message, Orca 43 println.
log = getattr(debug, "print_message", None) or debug.println


def active_script():
    try:  # Orca 48 (Debian 13)
        from orca import script_manager
        return script_manager.get_manager().get_active_script()
    except (ImportError, AttributeError):  # Orca 43 (Debian 12)
        from orca import orca_state
        return orca_state.activeScript


def review_line(script):
    """The flat review's current line and the object it is on, as "[<role> | <name>]"."""
    try:  # Orca 48: the review is its presenter's
        from orca import flat_review_presenter
        presenter = flat_review_presenter.get_presenter()
        line = getattr(presenter, "_current_contents", None)
        obj = presenter.get_or_create_context(script).getCurrentAccessible()
    except ImportError:  # Orca 43: the script's
        line = getattr(script, "currentReviewContents", None)
        obj = script.getFlatReviewContext().getCurrentAccessible()
    if obj is None:
        return line, None
    return line, "[%s | %s]" % (obj.get_role_name(), obj.get_name())


def command(name):
    script = active_script()
    log(debug.LEVEL_INFO, "TEST COMMAND: %s" % name, True)
    if script is not None:
        handlers = getattr(script, "input_event_handlers", None)  # Orca 48
        if handlers is not None:
            handlers[name].function(script, None)
        else:  # Orca 43
            script.inputEventHandlers[name].processInputEvent(script, None)
        # With speech off Orca logs no flat review line: this is what it would have said.
        if name == "reviewCurrentLineHandler":
            log(debug.LEVEL_INFO, "TEST REVIEW LINE: %r on %s" % review_line(script), True)
    return GLib.SOURCE_CONTINUE


GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, command, "whereAmIBasicHandler")
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, command, "reviewCurrentLineHandler")
sys.argv = ["orca"] + sys.argv[2:]
# Orca refuses to start while any process of this user named "orca" runs anywhere on the machine
# (it asks pgrep), such as another test's Orca; this one has a display and a session bus of its
# own, so others are no concern of it.
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
launcher["main"].__globals__["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
