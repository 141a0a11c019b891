// SPDX-License-Identifier: MIT
// How the backends' reports become queued messages.
#include "platform/events.h"

#include "platform/user/window_manager.h"
#include "win32/user.h"

namespace platform::events {

void QueueInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr || !window->enabled) return;
  PostToQueue(hwnd, message, wParam, lParam, true);
}

void QueueButtonElsewhere() {
  PostButtonElsewhere();
}

void QueueMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookUpWindow(hwnd);
  if (hwnd != nullptr && window == nullptr) return;
  // A disabled window's close box and menu are out of reach: its modal box is up.
  bool fromFrame = message == WM_CLOSE || message == WM_COMMAND;
  if (window != nullptr && fromFrame && !window->enabled) return;
  PostToQueue(hwnd, message, wParam, lParam, fromFrame);
}

void InvalidateClient(HWND hwnd, const RECT* rect) {
  if (LookUpWindow(hwnd) != nullptr) InvalidateRect(hwnd, rect, TRUE);
}

}  // namespace platform::events
