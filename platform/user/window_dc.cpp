// SPDX-License-Identifier: MIT
// GetDC and ReleaseDC: the one context over a window's client pixels.
#include "gfx/surface.h"
#include "platform/backend.h"
#include "platform/user/window_dc_observer.h"
#include "platform/user/window_manager.h"
#include "win32/user.h"

namespace platform {
namespace {

ReleaseDCObserver releaseDCObserver = nullptr;

}  // namespace

void SetReleaseDCObserverForTests(ReleaseDCObserver observer) {
  releaseDCObserver = observer;
}

void ShowClientChanges(Window* window) {
  const RECT changed = gfx::TakeDamage(window->dc);
  const bool any = changed.right > changed.left && changed.bottom > changed.top;
  if (any) backend::Present(window->native, window->surface, changed);
  NoteClientShown(window, any);
}

}  // namespace platform

// The window's own context, the same one every time: what is selected into
// it stays selected. Null for a dialog box (its backend draws it) and for the
// screen (hwnd null), which this stand-in does not offer.
HDC WINAPI GetDC(HWND hwnd) {
  platform::Window* window = platform::LookUpWindow(hwnd);
  return window != nullptr ? window->dc : nullptr;
}

// Shows what was drawn since the last showing (ShowClientChanges). 1 when
// `dc` is the window's context, else 0.
int WINAPI ReleaseDC(HWND hwnd, HDC dc) {
  platform::Window* window = platform::LookUpWindow(hwnd);
  if (window == nullptr || dc == nullptr || window->dc != dc) return 0;
  platform::ShowClientChanges(window);
  if (platform::releaseDCObserver != nullptr) platform::releaseDCObserver(hwnd);
  return 1;
}
