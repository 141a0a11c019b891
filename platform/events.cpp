// How the backends' reports become queued messages.
#include "platform/events.h"

#include "platform/user.h"
#include "platform/window_manager.h"

namespace platform::events {

void QueueInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr || !window->enabled) return;
  PostToQueue(hwnd, message, wParam, lParam);
}

void QueueMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookUpWindow(hwnd);
  if (hwnd != nullptr && window == nullptr) return;
  // A disabled window cannot be closed from outside: its owned modal box is up.
  if (window != nullptr && message == WM_CLOSE && !window->enabled) return;
  PostToQueue(hwnd, message, wParam, lParam);
}

void InvalidateClient(HWND hwnd, const RECT* rect) {
  if (LookUpWindow(hwnd) != nullptr) InvalidateRect(hwnd, rect, TRUE);
}

}  // namespace platform::events
