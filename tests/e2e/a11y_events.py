# SPDX-License-Identifier: MIT
"""Prints, one a line and as they come, the accessibility events a running
program's picture (its element of role image) sends: its animated state
changing and its description changing. Prints "listening" once ready.
usage: a11y_events.py PID"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

pid = int(sys.argv[1])


def on_event(event):
    source = event.source
    try:
        if source.get_process_id() != pid or source.get_role() != Atspi.Role.IMAGE:
            return
    except GLib.Error:
        return
    if event.type.startswith("object:state-changed:animated"):
        print(f"animated {event.detail1}", flush=True)
    elif event.type.startswith("object:property-change:accessible-description"):
        print(f"description {source.get_description()}", flush=True)


listener = Atspi.EventListener.new(on_event)
listener.register("object:state-changed:animated")
listener.register("object:property-change:accessible-description")
print("listening", flush=True)
Atspi.event_main()
