// SPDX-License-Identifier: MIT
// What the window manager's own files share: the window and class tables,
// the update areas, the timers and the posted-message queue. Not for use
// outside platform/user/ (tests reset it all through
// platform/user/test_reset.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "platform/backend.h"
#include "platform/resources/resources.h"
#include "win32/types.h"

namespace platform {

// ---- Classes (window_class.cpp) ----

struct WindowClass {
  ATOM atom = 0;
  std::string name;  // as registered; looked up case-insensitively
  WNDCLASSA record{};
};

// The class named `name` (a string, or an atom in MAKEINTRESOURCE form), or
// null when none is registered.
const WindowClass* FindWindowClass(LPCSTR name);
void ForgetAllClasses();

// ---- Windows (window.cpp) ----

// What a dialog box adds to its window (dialog_box.cpp).
struct DialogState {
  DLGPROC proc = nullptr;
  bool ended = false;  // EndDialog was called; the box goes when its loop sees it
  INT_PTR result = 0;
  std::vector<backend::DialogControlDesc> controls;
};

// What a window's own timers' ticks have drawn into it, from which the
// backend is told whether its picture runs or stands still
// (animation_watch.cpp).
struct AnimationWatch {
  // The WM_TIMER being dispatched to the window, if one is.
  struct Tick {
    bool active = false;
    UINT periodMs = 0;     // its timer's
    bool drew = false;     // it showed the client pixels (ReleaseDC, a paint)
    bool changed = false;  // and that changed some
  } tick;
  // The client pixels changed outside a tick since the last tick that drew:
  // a repaint, which the next tick's copy may only undo.
  bool changedOutsideTicks = false;
  // What the backend was told last, if anything.
  bool told = false;
  bool running = false;
  UINT intervalMs = 0;
};

struct Window {
  HWND hwnd = nullptr;
  WNDPROC proc = nullptr;
  HBRUSH background = nullptr;  // the class brush; null: no erasing
  DWORD style = 0;
  HWND owner = nullptr;
  backend::NativeWindow* native = nullptr;
  bool visible = false;
  bool enabled = true;
  bool destroying = false;  // inside DestroyWindow: no second destruction
  // Alt went down and since then no other key went down and the window kept
  // the focus: Alt's release enters menu mode.
  bool altPressedAlone = false;

  int clientWidth = 0, clientHeight = 0;
  // The client area's pixels and the one context that draws into them.
  // A dialog box has none: its backend draws its controls.
  std::vector<std::uint32_t> pixels;
  gfx::Surface surface{};
  HDC dc = nullptr;

  // The update area: a union of rectangles inside the client area, possibly
  // overlapping. Empty when the window needs no painting.
  std::vector<RECT> updateArea;

  std::unique_ptr<DialogState> dialog;  // null for an ordinary window

  AnimationWatch animation;
};

// The live window of `hwnd`, or null (null handle, destroyed, never made).
Window* LookUpWindow(HWND hwnd);
// The same for the Win32 entry points: null also sets the last error to
// ERROR_INVALID_WINDOW_HANDLE, as the platform does for a bad handle.
Window* LookUpWindowOrSetError(HWND hwnd);
// Takes ownership; gives the window a fresh handle (never reused) and returns it.
HWND AddWindow(std::unique_ptr<Window> window);
// Live windows in the order they were made.
std::vector<Window*> AllWindows();
// The first of them for which `test` holds, or null. Allocates nothing: the
// message loop asks at every turn.
Window* FirstWindowWhere(const std::function<bool(const Window&)>& test);
// Opens the display on first use. Where none can be opened, prints the
// backend's reason on stderr and ends the process with status 1.
void EnsureDisplayOpen();
// Frees a window without sending it anything (DestroyWindow's last step and
// the test reset).
void FreeWindow(HWND hwnd);
// Frees every window, sending nothing, and forgets that the display is open.
void FreeAllWindows();

// ---- Update areas (update_area.cpp) ----

RECT ClientRectOf(const Window& window);
bool HasUpdateArea(const Window& window);
// The smallest rectangle holding the whole update area ({0,0,0,0} if empty).
RECT UpdateAreaBounds(const Window& window);
void AddToUpdateArea(Window* window, const RECT& rect);
void RemoveFromUpdateArea(Window* window, const RECT& rect);

// ---- Timers (timers.cpp) ----

// Marks every timer whose period has run out as ready. Missed periods merge:
// a timer is ready or not, it never counts.
void UpdateTimers(std::uint64_t nowMs);
// Finds the next ready timer of `filter` (any window when null), round-robin
// over the ready ones, and fills *msg with its WM_TIMER; with `remove`, also
// clears its ready flag. False if none is ready.
bool TakeReadyTimer(HWND filter, MSG* msg, bool remove);
// When the next timer that is not ready yet runs out; UINT64_MAX if none.
std::uint64_t NextTimerDueMs();
void KillTimersOf(HWND hwnd);
void KillAllTimers();

// The period of the live timer (hwnd, id), or 0 if there is none.
UINT TimerPeriodOf(HWND hwnd, UINT_PTR id);

// ---- What the ticks show (animation_watch.cpp) ----

// Lives across the dispatch of a WM_TIMER to (hwnd, id). When that tick
// showed the window's pixels, the window's backend learns whether the
// picture runs (the tick changed them) or stands still (it copied the same
// ones), and the timer's period, if either differs from what it was told.
// A tick whose change may only have undone a repaint since the last tick
// (an expose erased part of a still picture) tells nothing.
class TickScope {
 public:
  TickScope(HWND hwnd, UINT_PTR id);
  ~TickScope();
  TickScope(const TickScope&) = delete;
  TickScope& operator=(const TickScope&) = delete;

 private:
  HWND hwnd_ = nullptr;
  AnimationWatch::Tick outer_{};  // a tick this one is nested in
  bool watching_ = false;
};

// Hands what was drawn into the window's client pixels since the last
// showing (its context's damage) to the backend to show, and tells the
// animation watch; when nothing changed, the backend is not called. The
// window has a context (window_dc.cpp).
void ShowClientChanges(Window* window);

// The window's client pixels were handed to the backend to show (`changed`:
// some differed from what it showed), or would have been had any changed.
void NoteClientShown(Window* window, bool changed);

// ---- Posted messages (message_queue.cpp) ----

// Appends a message to the thread's queue. With `onlyWhileEnabled` (what the
// display reports for a window: input, a frame's close request or menu
// command) it is dropped instead of retrieved if the window is disabled by
// then: a modal box that came up after it was queued has disabled its owner.
void PostToQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                 bool onlyWhileEnabled = false);
// Appends a mouse button that went down out of the program's sight (see
// events::QueueButtonElsewhere); it is handled, never retrieved.
void PostButtonElsewhere();
void ClearQueue();

// ---- Dialog boxes (dialog_layout.cpp, dialog_box.cpp) ----

// Fills desc's title, client size and controls, in pixels for `font`, from
// the template. *focusId becomes the identifier of the first control that
// takes the focus (WS_TABSTOP, visible, enabled), or -1 when none does. False
// when a control is of a kind this dialog manager does not make (it makes
// push buttons and static texts).
bool LayOutDialog(const DialogTemplate& dialog, FontMetrics font, backend::DialogDesc* desc,
                  int* focusId);

// The procedure a dialog box's window runs (dialog_box.cpp).
LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
