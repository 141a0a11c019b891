// SPDX-License-Identifier: MIT
// DefWindowProcA: the default processing of the messages that the program's
// windows meet.
#include "platform/backend.h"
#include "platform/user/window_manager.h"
#include "win32/gdi.h"
#include "win32/user.h"

namespace platform {
namespace {

// WM_ERASEBKGND through the window's own procedure, then the update area is
// validated and what the erase changed (the context's damage) is shown; the
// backend is not called when nothing changed, as it keeps its own copy of
// the pixels for what the display lost.
LRESULT PaintByDefault(HWND hwnd) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr) return 0;
  if (window->dc != nullptr) {
    SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(window->dc), 0);
    window = LookUpWindow(hwnd);  // the procedure may have destroyed it
    if (window == nullptr) return 0;
  }
  window->updateArea.clear();
  if (window->dc == nullptr) return 0;
  ShowClientChanges(window);
  return 0;
}

// Fills the update area with the class brush. 1 when it did, 0 when the
// class has no brush.
LRESULT EraseByDefault(HWND hwnd, HDC dc) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr || window->background == nullptr || dc == nullptr) return 0;
  for (const RECT& r : window->updateArea) FillRect(dc, &r, window->background);
  return 1;
}

// Alt pressed (not repeating) starts a press of Alt alone; any other key
// going down ends it, and so does losing the focus: a window manager that
// takes a key while Alt is held (Alt+F4, Alt+Tab) takes the focus meanwhile,
// and Alt's release must not then open the menu.
LRESULT KeyDownByDefault(HWND hwnd, WPARAM key, LPARAM data) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr) return 0;
  const bool repeat = (static_cast<DWORD>(data) & (1u << 30)) != 0;
  if (key != VK_MENU) {
    window->altPressedAlone = false;
  } else if (!repeat) {
    window->altPressedAlone = true;
  }
  return 0;
}

// F4 going down with Alt held (the context bit) asks to close the window:
// the close system command, as if chosen on the window menu. Its position
// word says "by a system accelerator". A repeat asks again, as holding the
// keys does.
void CloseOnAltF4(HWND hwnd, WPARAM key, LPARAM data) {
  if (key != VK_F4 || (static_cast<DWORD>(data) & (1u << 29)) == 0) return;
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, static_cast<LPARAM>(static_cast<LONG>(0xFFFF0000u)));
}

LRESULT KillFocusByDefault(HWND hwnd) {
  if (Window* window = LookUpWindow(hwnd)) window->altPressedAlone = false;
  return 0;
}

LRESULT SysKeyUpByDefault(HWND hwnd, WPARAM key) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr) return 0;
  bool enter = key == VK_F10;
  if (key == VK_MENU) {
    enter = window->altPressedAlone;
    window->altPressedAlone = false;
  }
  if (enter) backend::EnterMenuMode(window->native);
  return 0;
}

}  // namespace
}  // namespace platform

// Everything not listed gives 0 and does nothing.
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_PAINT:
      return platform::PaintByDefault(hwnd);
    case WM_ERASEBKGND:
      return platform::EraseByDefault(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_KEYDOWN:
      return platform::KeyDownByDefault(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
      platform::KeyDownByDefault(hwnd, wParam, lParam);
      platform::CloseOnAltF4(hwnd, wParam, lParam);
      return 0;
    case WM_KILLFOCUS:
      return platform::KillFocusByDefault(hwnd);
    case WM_SYSKEYUP:
      return platform::SysKeyUpByDefault(hwnd, wParam);
    case WM_SYSCOMMAND:
      // The low four bits of a system command are the platform's own.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}
