// SPDX-License-Identifier: MIT
// The window table and the life of a top-level window: CreateWindowExA,
// ShowWindow, EnableWindow, DestroyWindow.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "gfx/surface.h"
#include "platform/backend.h"
#include "platform/kernel/codepage.h"
#include "platform/resources/resources.h"
#include "platform/terminal/escape.h"
#include "platform/user/window_manager.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace platform {
namespace {

// The table owns every Window. Pointers handed out by the lookups are borrowed and die with the
// entry.
struct WindowTable {
  // Keyed by handle; handles grow, so the order is the order of creation.
  std::map<HWND, std::unique_ptr<Window>> windows;
  // FreeAllWindows does not rewind this, so a handle kept from before a reset cannot match a newer
  // window.
  std::uintptr_t nextHandle = 0x10000;
};

WindowTable& Windows() {
  static WindowTable table;
  return table;
}

// Set after a successful backend::Open and cleared by FreeAllWindows, so the next window created
// opens the display again.
bool displayOpen = false;

// CW_USEDEFAULT stands for position 0 and the frame's 640 x 480.
int OrDefault(int value, int fallback) {
  // Each value is judged alone: x = CW_USEDEFAULT with y = 50 gives the position 0, 50.
  return value == CW_USEDEFAULT ? fallback : value;
}

// Position, size and menu come from `cs`, where CW_USEDEFAULT is already replaced and the class
// menu filled in.
backend::TopLevelDesc DescribeTopLevel(HWND hwnd, const WindowClass& cls, LPCSTR caption,
                                       DWORD style, const CREATESTRUCTA& cs) {
  backend::TopLevelDesc desc;
  desc.hwnd = hwnd;
  desc.captionUtf8 = AnsiToUtf8(caption);
  desc.x = cs.x;
  desc.y = cs.y;
  desc.outerWidth = cs.cx;
  desc.outerHeight = cs.cy;
  desc.resizable = (style & WS_THICKFRAME) != 0;
  desc.maximizable = (style & WS_MAXIMIZEBOX) != 0;
  desc.minimizable = (style & WS_MINIMIZEBOX) != 0;
  desc.menu = MenuOf(cs.hMenu);
  desc.icon = IconImageOf(cls.record.hIcon);
  return desc;
}

// Gives the window its client pixels and the context over them.
void AttachClientPixels(Window* window, int width, int height) {
  window->clientWidth = width;
  window->clientHeight = height;
  // The cast makes the product a size_t calculation; int times int could overflow first.
  window->pixels.assign(static_cast<std::size_t>(width) * height, 0);
  // surface points into `pixels`, which is never resized after this.
  window->surface = gfx::Surface{window->pixels.data(), width, height, width};
  window->dc = gfx::CreateSurfaceDC(window->surface);
}

}  // namespace

// The pointer stays good while other windows come and go, but not past FreeWindow for this handle.
// Look it up again after any call that may run a window procedure.
Window* LookUpWindow(HWND hwnd) {
  auto& windows = Windows().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

Window* LookUpWindowOrSetError(HWND hwnd) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// From here on the handle can be looked up, although the window has no native counterpart, pixels
// or context yet.
HWND AddWindow(std::unique_ptr<Window> window) {
  auto& table = Windows();
  HWND hwnd = reinterpret_cast<HWND>(table.nextHandle);
  table.nextHandle += 2;
  window->hwnd = hwnd;
  table.windows.emplace(hwnd, std::move(window));
  return hwnd;
}

// A copy of the pointers, which lets FreeAllWindows erase table entries while it walks the list.
std::vector<Window*> AllWindows() {
  std::vector<Window*> all;
  for (auto& [hwnd, window] : Windows().windows) all.push_back(window.get());
  return all;
}

// Walks the table itself, not a copy, so `test` must not create or free windows.
Window* FirstWindowWhere(const std::function<bool(const Window&)>& test) {
  for (auto& [hwnd, window] : Windows().windows) {
    if (test(*window)) return window.get();
  }
  return nullptr;
}

void EnsureDisplayOpen() {
  if (displayOpen) return;
  std::string error;
  if (!backend::Open(&error)) {
    // The display's name comes from the environment or the command line.
    std::fprintf(stderr, "frelna: %s\n", terminal::EscapeControls(error).c_str());
    std::exit(1);
  }
  displayOpen = true;
}

// The context and the native window go before the erase, which frees the Window and the pixels the
// context draws into. Either may be null, as when CreateTopLevel failed.
void FreeWindow(HWND hwnd) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr) return;
  if (window->dc != nullptr) gfx::DestroySurfaceDC(window->dc);
  if (window->native != nullptr) backend::Destroy(window->native);
  Windows().windows.erase(hwnd);
}

void FreeAllWindows() {
  for (Window* window : AllWindows()) FreeWindow(window->hwnd);
  displayOpen = false;
}

}  // namespace platform

using platform::LookUpWindow;
using platform::LookUpWindowOrSetError;
using platform::Window;

// Only top-level windows: WS_CHILD fails with ERROR_INVALID_PARAMETER. A
// non-null parent is the owner. With no menu given, the class menu is loaded.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  const platform::WindowClass* cls = platform::FindWindowClass(className);
  if (cls == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if ((style & WS_CHILD) != 0 || (parent != nullptr && LookUpWindow(parent) == nullptr)) {
    SetLastError(parent != nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  platform::EnsureDisplayOpen();
  if (menu == nullptr && cls->record.lpszMenuName != nullptr)
    menu = LoadMenuA(cls->record.hInstance, cls->record.lpszMenuName);
  // The values follow the member order of CREATESTRUCTA, which puts height before width and y
  // before x.
  CREATESTRUCTA cs{param,
                   instance,
                   menu,
                   parent,
                   platform::OrDefault(height, 480),
                   platform::OrDefault(width, 640),
                   platform::OrDefault(y, 0),
                   platform::OrDefault(x, 0),
                   static_cast<LONG>(style),
                   windowName,
                   className,
                   exStyle};

  auto owned = std::make_unique<Window>();
  owned->proc = cls->record.lpfnWndProc;
  owned->background = cls->record.hbrBackground;
  owned->style = style;
  owned->owner = parent;
  owned->enabled = (style & WS_DISABLED) == 0;
  // The window enters the table before the native one is made, because the description passed to
  // the backend carries its handle.
  HWND hwnd = platform::AddWindow(std::move(owned));
  Window* window = LookUpWindow(hwnd);

  int clientWidth = 0, clientHeight = 0;
  window->native = platform::backend::CreateTopLevel(
      platform::DescribeTopLevel(hwnd, *cls, windowName, style, cs), &clientWidth, &clientHeight);
  // No message has been sent yet, so the entry is simply freed and the procedure never hears of
  // the window.
  if (window->native == nullptr) {
    platform::FreeWindow(hwnd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  platform::AttachClientPixels(window, clientWidth, clientHeight);
  if (!window->enabled) platform::backend::SetEnabled(window->native, false);

  // `cs` lives in this call's frame: a procedure may read it during the two messages below but
  // must not keep the pointer.
  LPARAM create = reinterpret_cast<LPARAM>(&cs);
  // A procedure that answers 0 refuses the window, which is then freed without WM_DESTROY or
  // WM_NCDESTROY.
  if (SendMessageA(hwnd, WM_NCCREATE, 0, create) == 0) {
    platform::FreeWindow(hwnd);
    return nullptr;
  }
  // Refusal at this stage is -1, not 0, and takes the full DestroyWindow path, so the procedure
  // can release in WM_DESTROY what it set up earlier.
  if (SendMessageA(hwnd, WM_CREATE, 0, create) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // `visible` is still false whatever the style says, so ShowWindow sees a change, sends
  // WM_SHOWWINDOW and marks the whole client area for painting.
  if ((style & WS_VISIBLE) != 0) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// Returns whether the window was visible before. A window that becomes
// visible needs its whole client area painted.
BOOL WINAPI ShowWindow(HWND hwnd, int showCommand) {
  Window* window = LookUpWindowOrSetError(hwnd);
  if (window == nullptr) return FALSE;
  bool wasVisible = window->visible;
  bool show = showCommand != SW_HIDE;
  if (show != wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  // The procedure may have destroyed the window while handling WM_SHOWWINDOW, so the old pointer
  // cannot be used.
  window = LookUpWindow(hwnd);
  if (window == nullptr) return wasVisible;
  window->visible = show;
  // Runs even when visibility does not change, so that SW_MINIMIZE on a visible window still
  // reaches the backend.
  platform::backend::Show(window->native, showCommand);
  if (show && !wasVisible) platform::AddToUpdateArea(window, platform::ClientRectOf(*window));
  return wasVisible ? TRUE : FALSE;
}

// Still TRUE while WM_DESTROY and WM_NCDESTROY are handled, since the entry goes only in
// FreeWindow.
BOOL WINAPI IsWindow(HWND hwnd) {
  return LookUpWindow(hwnd) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  Window* window = LookUpWindow(hwnd);
  return window != nullptr && window->enabled ? TRUE : FALSE;
}

// Returns nonzero when the window was disabled before. A disabled window
// takes no keyboard or mouse input.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  Window* window = LookUpWindowOrSetError(hwnd);
  if (window == nullptr) return FALSE;
  bool wasDisabled = !window->enabled;
  bool enabled = enable != FALSE;
  // Asking for the state the window already has neither calls the backend nor sends WM_ENABLE.
  if (enabled == window->enabled) return wasDisabled ? TRUE : FALSE;
  // Stored before WM_ENABLE is sent, so a handler that calls IsWindowEnabled sees the new state.
  // After the send `window` is not touched, as the handler may have destroyed it.
  window->enabled = enabled;
  platform::backend::SetEnabled(window->native, enabled);
  SendMessageA(hwnd, WM_ENABLE, enabled ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = platform::ClientRectOf(*window);
  return TRUE;
}

// Owned windows go first. Then WM_DESTROY and WM_NCDESTROY reach the window's
// procedure, its timers stop, and its handle becomes invalid. Messages still
// posted to it are dropped when retrieved.
BOOL WINAPI DestroyWindow(HWND hwnd) {
  Window* window = LookUpWindowOrSetError(hwnd);
  if (window == nullptr) return FALSE;
  // A procedure that calls DestroyWindow again from WM_DESTROY gets TRUE at once, and the outer
  // call finishes the work.
  if (window->destroying) return TRUE;
  window->destroying = true;
  for (Window* other : platform::AllWindows()) {
    if (other->owner == hwnd) DestroyWindow(other->hwnd);
  }
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  // Comes after both messages, so timers that the procedure set while handling them are removed
  // too.
  platform::KillTimersOf(hwnd);
  platform::FreeWindow(hwnd);
  return TRUE;
}
