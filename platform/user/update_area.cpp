// SPDX-License-Identifier: MIT
// Update areas: InvalidateRect, ValidateRect, UpdateWindow.
#include <algorithm>
#include <vector>

#include "platform/user/window_manager.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace platform {
namespace {

// Past this many pieces the update area becomes its bounding rectangle:
// painting more than was asked is harmless, only slower.
constexpr std::size_t kMaxUpdatePieces = 16;

bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The parts of `a` outside `b`: up to four rectangles.
void Subtract(const RECT& a, const RECT& b, std::vector<RECT>* out) {
  RECT cut = Intersect(a, b);
  if (IsEmpty(cut)) {
    out->push_back(a);
    return;
  }
  const RECT pieces[] = {
      {a.left, a.top, a.right, cut.top},         // above
      {a.left, cut.bottom, a.right, a.bottom},   // below
      {a.left, cut.top, cut.left, cut.bottom},   // left
      {cut.right, cut.top, a.right, cut.bottom}  // right
  };
  for (const RECT& piece : pieces) {
    if (!IsEmpty(piece)) out->push_back(piece);
  }
}

}  // namespace

RECT ClientRectOf(const Window& window) {
  return RECT{0, 0, window.clientWidth, window.clientHeight};
}

bool HasUpdateArea(const Window& window) {
  return !window.updateArea.empty();
}

RECT UpdateAreaBounds(const Window& window) {
  if (window.updateArea.empty()) return RECT{0, 0, 0, 0};
  RECT bounds = window.updateArea.front();
  for (const RECT& r : window.updateArea) {
    bounds = RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                  std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
  }
  return bounds;
}

void AddToUpdateArea(Window* window, const RECT& rect) {
  RECT clipped = Intersect(rect, ClientRectOf(*window));
  if (IsEmpty(clipped)) return;
  window->updateArea.push_back(clipped);
  if (window->updateArea.size() > kMaxUpdatePieces) {
    RECT bounds = UpdateAreaBounds(*window);
    window->updateArea.assign(1, bounds);
  }
}

void RemoveFromUpdateArea(Window* window, const RECT& rect) {
  std::vector<RECT> rest;
  for (const RECT& r : window->updateArea) Subtract(r, rect, &rest);
  window->updateArea = std::move(rest);
  if (window->updateArea.size() > kMaxUpdatePieces) {
    RECT bounds = UpdateAreaBounds(*window);
    window->updateArea.assign(1, bounds);
  }
}

}  // namespace platform

using platform::LookUpWindow;
using platform::LookUpWindowOrSetError;
using platform::Window;

// A null window means every window; a null rect the whole client area. The
// erase flag is not kept: every paint that default processing does erases.
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL /*erase*/) {
  std::vector<Window*> targets;
  if (hwnd == nullptr) {
    targets = platform::AllWindows();
  } else if (Window* window = LookUpWindow(hwnd)) {
    targets.push_back(window);
  } else {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  for (Window* window : targets)
    platform::AddToUpdateArea(window, rect != nullptr ? *rect : platform::ClientRectOf(*window));
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
  Window* window = LookUpWindowOrSetError(hwnd);
  if (window == nullptr) return FALSE;
  if (rect == nullptr) {
    window->updateArea.clear();
  } else {
    platform::RemoveFromUpdateArea(window, *rect);
  }
  return TRUE;
}

// Sends WM_PAINT straight to the window's procedure, bypassing the queue,
// when its update area is not empty.
BOOL WINAPI UpdateWindow(HWND hwnd) {
  Window* window = LookUpWindowOrSetError(hwnd);
  if (window == nullptr) return FALSE;
  if (window->visible && platform::HasUpdateArea(*window)) SendMessageA(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}
