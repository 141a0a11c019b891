// SPDX-License-Identifier: MIT
// The thread's message queue: posting, retrieval in the platform's order,
// dispatching and sending.
#include <cstdint>
#include <deque>

#include "platform/backend.h"
#include "platform/user/window_manager.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace platform {
namespace {

struct Posted {
  MSG msg;
  bool onlyWhileEnabled;  // see PostToQueue
  // Not a message: a mouse button the window manager took (see
  // events::QueueButtonElsewhere), handled where it stands in the input.
  bool buttonElsewhere = false;
};

struct Queue {
  std::deque<Posted> posted;  // PostMessageA and input, in arrival order
  bool quitPending = false;
  int quitCode = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// A mouse button going down, in the program's windows or taken by the
// window manager (which grabs Alt with a button to move windows), ends any
// press of Alt alone: Alt's release then opens no menu.
void EndAltAlone() {
  for (Window* window : AllWindows()) window->altPressedAlone = false;
}

bool TakePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  auto& posted = TheQueue().posted;
  for (auto it = posted.begin(); it != posted.end();) {
    if (it->buttonElsewhere) {
      EndAltAlone();
      it = posted.erase(it);
      continue;
    }
    const Window* window = it->msg.hwnd != nullptr ? LookUpWindow(it->msg.hwnd) : nullptr;
    if (it->msg.hwnd != nullptr && window == nullptr) {
      it = posted.erase(it);  // its window is gone
      continue;
    }
    if (it->onlyWhileEnabled && !window->enabled) {
      it = posted.erase(it);  // a modal box came up after it was queued
      continue;
    }
    if ((filter == nullptr || it->msg.hwnd == filter) &&
        InRange(it->msg.message, filterMin, filterMax)) {
      *msg = it->msg;
      if (remove) {
        posted.erase(it);
        if (IsButtonDown(msg->message)) EndAltAlone();
      }
      return true;
    }
    ++it;
  }
  return false;
}

bool TakeQuit(MSG* msg, bool remove) {
  Queue& queue = TheQueue();
  if (!queue.quitPending) return false;
  *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, POINT{0, 0}};
  if (remove) queue.quitPending = false;
  return true;
}

// WM_PAINT is never queued: it stands for a visible window whose update area
// is not empty, and stays until that area is validated.
bool FindPaint(MSG* msg, HWND filter) {
  const Window* window = FirstWindowWhere([filter](const Window& w) {
    return w.visible && HasUpdateArea(w) && (filter == nullptr || w.hwnd == filter);
  });
  if (window == nullptr) return false;
  *msg = MSG{window->hwnd, WM_PAINT, 0, 0, 0, POINT{0, 0}};
  return true;
}

// Posted messages and input, then the quit message (which no filter holds
// back), then WM_PAINT, then WM_TIMER. The clock is read once: in a page,
// each reading is a call out to the browser.
bool NextMessage(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  bool found = TakePosted(msg, filter, filterMin, filterMax, remove) || TakeQuit(msg, remove);
  if (!found && InRange(WM_PAINT, filterMin, filterMax)) found = FindPaint(msg, filter);
  if (found) {
    msg->time = static_cast<DWORD>(backend::NowMs());
    return true;
  }
  if (!InRange(WM_TIMER, filterMin, filterMax)) return false;
  const std::uint64_t nowMs = backend::NowMs();
  UpdateTimers(nowMs);
  if (!TakeReadyTimer(filter, msg, remove)) return false;
  msg->time = static_cast<DWORD>(nowMs);
  return true;
}

}  // namespace

void PostToQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool onlyWhileEnabled) {
  TheQueue().posted.push_back(
      Posted{MSG{hwnd, message, wParam, lParam, 0, POINT{0, 0}}, onlyWhileEnabled});
}

void PostButtonElsewhere() {
  Posted marker{MSG{}, false};
  marker.buttonElsewhere = true;
  TheQueue().posted.push_back(marker);
}

void ClearQueue() {
  TheQueue() = Queue{};
}

}  // namespace platform

using platform::LookUpWindow;

// Waits in the backend until a message is there. 0 for WM_QUIT, -1 for a
// filter window that does not exist, 1 otherwise.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr || (hwnd != nullptr && LookUpWindow(hwnd) == nullptr)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  while (!platform::NextMessage(msg, hwnd, filterMin, filterMax, true))
    platform::backend::WaitForEvents(platform::NextTimerDueMs());
  return msg->message == WM_QUIT ? 0 : 1;
}

// Lets the backend hand over what has already happened, without waiting.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (msg == nullptr) return FALSE;
  bool take = (remove & PM_REMOVE) != 0;
  if (platform::NextMessage(msg, hwnd, filterMin, filterMax, take)) return TRUE;
  platform::backend::WaitForEvents(platform::backend::NowMs());
  return platform::NextMessage(msg, hwnd, filterMin, filterMax, take) ? TRUE : FALSE;
}

namespace platform {
namespace {

// Messages for no window or a destroyed one go nowhere and give 0.
LRESULT DispatchToProcedure(const MSG* msg) {
  Window* window = LookUpWindow(msg->hwnd);
  if (window == nullptr) return 0;
  return window->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

}  // namespace
}  // namespace platform

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER) {
    // What the tick draws tells the backend whether the picture runs.
    platform::TickScope tick(msg->hwnd, msg->wParam);
    return platform::DispatchToProcedure(msg);
  }
  return platform::DispatchToProcedure(msg);
}

// A null window posts a message for the thread (GetMessageA returns it with
// no window; DispatchMessageA drops it).
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && LookUpWindow(hwnd) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  platform::PostToQueue(hwnd, message, wParam, lParam);
  return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::Window* window = platform::LookUpWindowOrSetError(hwnd);
  if (window == nullptr) return 0;
  return window->proc(hwnd, message, wParam, lParam);
}

// The quit message comes after every posted message, before painting and
// timers. A second call before it is retrieved replaces the code.
void WINAPI PostQuitMessage(int exitCode) {
  auto& queue = platform::TheQueue();
  queue.quitPending = true;
  queue.quitCode = exitCode;
}
