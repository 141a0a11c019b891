// SPDX-License-Identifier: MIT
// The core's entry points for backends: how what happened on the display
// becomes queued messages. Safe to call from inside backend callbacks; none
// of them calls a window procedure.
#pragma once

#include "win32/types.h"

namespace platform::events {

// Keyboard and mouse input for a window. Dropped when the window is disabled
// (a modal box is up) or no longer exists, now or when it would be retrieved.
void QueueInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Any other message (WM_CLOSE, WM_COMMAND from a menu or a dialog control).
// Dropped when the window no longer exists, and WM_CLOSE and WM_COMMAND also
// when the window is disabled (a modal box is up), now or when it would be
// retrieved: neither its close box nor its menu can be used then.
void QueueMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A mouse button went down that none of the program's windows gets: the
// window manager grabbed it (as it grabs Alt with a button, to move a
// window). Like a button press of the program's own, it ends a press of Alt
// alone, in its place among the queued input.
void QueueButtonElsewhere();

// Part of the client area needs repainting (exposed, restored); null means
// all of it. Leads to WM_PAINT when nothing else waits.
void InvalidateClient(HWND hwnd, const RECT* rect);

}  // namespace platform::events
