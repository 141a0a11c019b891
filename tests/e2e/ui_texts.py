# SPDX-License-Identifier: MIT
"""Prints the role and name of every named element of a running program's
windows, one per line, as its accessibility tree reports them.
usage: ui_texts.py PID            (all of them)
       ui_texts.py PID --extents NAME   (x y width height on screen of the
                                         first element called NAME)"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, visit):
    visit(node)
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, visit)


def print_text(node):
    name = node.get_name()
    if name:
        print(f"{node.get_role_name()}\t{name}")


def printer_of_extents(wanted):
    done = []

    def visit(node):
        if not done and node.get_name() == wanted:
            box = node.get_extents(Atspi.CoordType.SCREEN)
            print(box.x, box.y, box.width, box.height)
            done.append(True)

    return visit


def main():
    pid = int(sys.argv[1])
    visit = print_text
    if len(sys.argv) == 4 and sys.argv[2] == "--extents":
        visit = printer_of_extents(sys.argv[3])
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            for j in range(app.get_child_count()):
                walk(app.get_child_at_index(j), visit)


main()
