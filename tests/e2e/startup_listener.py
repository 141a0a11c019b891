#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Listens on the root window of $DISPLAY for startup notification messages
(the _NET_STARTUP_INFO_BEGIN and _NET_STARTUP_INFO client messages a
launcher and the launched program send) and writes each whole message as
one line to LOG, after a first line "ready" once it listens. Ends after
SECONDS. With --send, sends MESSAGE itself, as a launcher does, from a window
of its own, and ends: a mark that the listener logs after everything sent
before it.

usage: startup_listener.py LOG SECONDS
       startup_listener.py --send MESSAGE
"""
import ctypes
import select
import sys
import time

from x11_client import CLIENT_MESSAGE, XEvent, open_display

PROPERTY_CHANGE_MASK = 1 << 22


def send(message):
    x, display = open_display("startup_listener.py")
    root = x.XDefaultRootWindow(display)
    window = x.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
    data = message.encode("utf-8") + b"\0"
    for start in range(0, len(data), 20):
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.format = 8
        event.xclient.message_type = x.XInternAtom(
            display, b"_NET_STARTUP_INFO_BEGIN" if start == 0 else b"_NET_STARTUP_INFO", 0)
        chunk = data[start:start + 20]
        ctypes.memmove(event.xclient.data.b, chunk, len(chunk))
        x.XSendEvent(display, root, 0, PROPERTY_CHANGE_MASK, ctypes.byref(event))
    x.XSync(display, 0)


def main():
    if sys.argv[1] == "--send":
        send(sys.argv[2])
        return
    log_path, seconds = sys.argv[1], float(sys.argv[2])
    x, display = open_display("startup_listener.py")
    begin = x.XInternAtom(display, b"_NET_STARTUP_INFO_BEGIN", 0)
    more = x.XInternAtom(display, b"_NET_STARTUP_INFO", 0)
    x.XSelectInput(display, x.XDefaultRootWindow(display), PROPERTY_CHANGE_MASK)
    x.XSync(display, 0)
    partial = {}  # the message each sending window has begun
    with open(log_path, "w", encoding="utf-8", buffering=1) as log:
        log.write("ready\n")
        deadline = time.monotonic() + seconds
        event = XEvent()
        while time.monotonic() < deadline:
            if not x.XPending(display):
                select.select([x.XConnectionNumber(display)], [], [],
                              max(0.0, deadline - time.monotonic()))
                continue
            x.XNextEvent(display, ctypes.byref(event))
            if event.type != CLIENT_MESSAGE or event.xclient.format != 8:
                continue
            kind = event.xclient.message_type
            if kind not in (begin, more):
                continue
            window = event.xclient.window
            chunk = bytes(event.xclient.data.b)
            text = (b"" if kind == begin else partial.get(window, b"")) + chunk
            if b"\0" in text:
                log.write(text[:text.index(b"\0")].decode("utf-8", "replace") + "\n")
                partial.pop(window, None)
            else:
                partial[window] = text


if __name__ == "__main__":
    main()
