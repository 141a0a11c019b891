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

CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)
ICONIC_STATE = 3
SOURCE_PAGER = 2


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    window = int(argv[1], 0)
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(XEvent)]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("wm_request.py: cannot open display")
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
            event.xclient.data[i] = value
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
