#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Asks the window manager to change a window's state, as a taskbar, a pager
or a key binding of the desktop would: the client messages go to the root
window of $DISPLAY. Actions, done in the order given:
  minimize        iconify the window (WM_CHANGE_STATE)
  +STATE, -STATE  add or remove _NET_WM_STATE_STATE (FULLSCREEN, ABOVE, ...)

usage: wm_request.py WINDOW ACTION...   (WINDOW: decimal or 0x hex X id)
"""
import ctypes
import sys

from x11_client import CLIENT_MESSAGE, XEvent, open_display

SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)
ICONIC_STATE = 3
SOURCE_PAGER = 2


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    window = int(argv[1], 0)
    xlib, display = open_display("wm_request.py")
    root = xlib.XDefaultRootWindow(display)

    def atom(name):
        return xlib.XInternAtom(display, name.encode(), 0)

    def send(message_type, *data):
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = atom(message_type)
        event.xclient.format = 32
        for i, value in enumerate(data):
            event.xclient.data.l[i] = value
        xlib.XSendEvent(display, root, 0, SUBSTRUCTURE_NOTIFY_AND_REDIRECT, ctypes.byref(event))

    for action in argv[2:]:
        if action == "minimize":
            send("WM_CHANGE_STATE", ICONIC_STATE)
        elif action[:1] in "+-" and len(action) > 1:
            send("_NET_WM_STATE", 1 if action[0] == "+" else 0, atom("_NET_WM_STATE_" + action[1:]),
                 0, SOURCE_PAGER)
        else:
            sys.exit("wm_request.py: unknown action " + action)
    xlib.XSync(display, 0)


if __name__ == "__main__":
    main(sys.argv)
