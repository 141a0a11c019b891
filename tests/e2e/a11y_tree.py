# SPDX-License-Identifier: MIT
"""Prints a running program's accessibility tree as a screen reader reads it:
one line per element, indented by depth, with its role, name, description,
states and attributes; the application itself first.
usage: a11y_tree.py PID"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# States every visible element has, left out to keep the lines short.
COMMON_STATES = {"enabled", "sensitive", "showing", "visible"}


def states_of(node):
    states = node.get_state_set().get_states()
    names = sorted(Atspi.StateType(s).value_nick for s in states)
    return [n for n in names if n not in COMMON_STATES]


def describe(node, depth):
    parts = [f"{'  ' * depth}[{node.get_role_name()}] {node.get_name()!r}"]
    description = node.get_description()
    if description:
        parts.append(f"description={description!r}")
    states = states_of(node)
    if states:
        parts.append("states=" + ",".join(states))
    attributes = node.get_attributes() or {}
    # GTK's own toolkit attribute says nothing about the program.
    shown = {k: v for k, v in sorted(attributes.items()) if k != "toolkit"}
    if shown:
        parts.append("attributes=" + ",".join(f"{k}:{v}" for k, v in shown.items()))
    return " ".join(parts)


def walk(node, depth):
    print(describe(node, depth))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            walk(app, 0)
            return
    sys.exit(f"no application with process {pid} on the accessibility bus")


main()
