// SPDX-License-Identifier: MIT
// What a display backend provides to the window manager stand-in. Exactly one
// backend is linked into each target: platform/gtk/ into the program,
// platform/headless/ into the tests and tools.
//
// Rules for every backend:
// - Everything runs on the thread that called Open().
// - A backend never calls a window procedure. It reports what happened by
//   calling the core's entry points in platform/events.h, which queue
//   messages; the core's loops dispatch them later.
// - Pixel buffers given to a backend are 0x00RRGGBB (see gfx/surface.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "platform/resources/resources.h"
#include "win32/types.h"

namespace platform::backend {

struct NativeWindow;  // the backend's own object for one top-level window

// Takes the backend's own options (GTK's --display, --class, ...) out of the
// command line, updating *argc and *argv, and keeps them for Open(), without
// opening the display. Called once, by main(), before anything else. On a
// malformed option returns false and sets *error to one line naming it.
bool TakeOptions(int* argc, char*** argv, std::string* error);

// The backend's own options, described for --help-gtk in the user's
// language, or "" when it has none.
std::string OptionsHelp();

// Whether the process's resource limits leave the backend what it needs, so
// that the program can be told before it starts rather than a library
// aborting later. Called once, after the command line and before WinMain; on
// failure returns false and sets *error to one line naming the limit.
bool CheckProcessLimits(std::string* error);

// Opens the display. Idempotent. On failure returns false and sets *error to
// one line naming what could not be opened, e.g. "cannot open display :0".
bool Open(std::string* error);

// Milliseconds on a monotonic clock (virtual in the headless backend).
std::uint64_t NowMs();

// Blocks until the backend has queued at least one message through
// platform/events.h, or until NowMs() >= deadlineMs. deadlineMs ==
// UINT64_MAX means no deadline. Returns early, without waiting, if events are
// already pending. The headless backend runs scripted events and, when none
// is due, moves its virtual clock straight to the deadline.
void WaitForEvents(std::uint64_t deadlineMs);

// A main (overlapped) window: caption, menu bar and a client area of pixels.
struct TopLevelDesc {
  HWND hwnd = nullptr;
  std::string captionUtf8;
  int x = 0, y = 0;                     // outer position on the screen
  int outerWidth = 0, outerHeight = 0;  // outer size as CreateWindowEx was given it
  bool resizable = false;               // WS_THICKFRAME
  bool maximizable = false;             // WS_MAXIMIZEBOX
  bool minimizable = false;             // WS_MINIMIZEBOX
  const Menu* menu = nullptr;           // the menu bar, or null for none
  const IconImage* icon = nullptr;      // the window icon, or null
};

// Creates the window, hidden. Sets *clientWidth and *clientHeight to the size
// of its client area in client pixels (the outer size less whatever frame,
// title bar and menu bar the backend has). Returns null on failure.
NativeWindow* CreateTopLevel(const TopLevelDesc& desc, int* clientWidth, int* clientHeight);

// The About-style modal box: a pop-up with a title, a close box and fixed
// controls, placed at `clientOrigin` (screen position of its client area's
// top-left). Control rectangles are in client pixels of the box.
struct DialogControlDesc {
  enum class Kind { PushButton, Static };
  Kind kind = Kind::Static;
  int id = 0;
  RECT rect{};  // pixels, relative to the box's client area
  std::string textUtf8;
  bool tabStop = false;
};
struct DialogDesc {
  HWND hwnd = nullptr;   // the box
  HWND owner = nullptr;  // its owner, or null
  std::string titleUtf8;
  POINT clientOrigin{};  // screen position of the client area's top-left
  int clientWidth = 0, clientHeight = 0;
  std::vector<DialogControlDesc> controls;
  // The default push button's id: the first BS_DEFPUSHBUTTON, else IDOK (the
  // dialog manager's default id), which Enter gives when no push button has
  // the focus. A box may have no control with it.
  int defaultId = 0;
  // The font the box's texts are in, as DialogFontMetrics was given it for
  // the layout above.
  std::string fontFaceUtf8;
  int fontPointSize = 0;
};
// Creates the box, hidden. Reports through platform/events.h: a click or
// keyboard activation (Enter, Space) of a push button as WM_COMMAND with its
// id; Esc, the close box, Close on the window menu and Alt+F4 as WM_COMMAND
// IDCANCEL. Returns null on failure.
NativeWindow* CreateDialog(const DialogDesc& desc);
// Gives the keyboard focus to the control with this id.
void SetDialogFocus(NativeWindow* window, int controlId);

// Screen position of a window's client area's top-left.
POINT ClientOriginOnScreen(NativeWindow* window);

void Show(NativeWindow* window, int showCommand);
void Destroy(NativeWindow* window);
// A disabled window takes no keyboard or mouse input (its box is modal).
void SetEnabled(NativeWindow* window, bool enabled);
// F10 or Alt released: put the window's menu bar into menu mode.
void EnterMenuMode(NativeWindow* window);

// The client pixels changed inside `dirty`: show them. `pixels` stays valid
// and unchanged until the next call for this window or its destruction.
void Present(NativeWindow* window, const gfx::Surface& pixels, const RECT& dirty);

// What the window manager sees of a main window's animation, from the ticks
// of the window's own timers that draw into it: `running` when the latest
// such tick changed its pixels, not when it copied the same ones again (a
// paused picture), and `frameIntervalMs` that timer's period. Called when
// either differs from what was last told, never for a tick that changed
// nothing new; a backend shows it to assistive technologies.
void ShowAnimationState(NativeWindow* window, bool running, unsigned frameIntervalMs);

// Metrics of the font a dialog template names (see FontMetrics), matched to
// what the display has when it lacks that face.
FontMetrics DialogFontMetrics(const std::string& faceUtf8, int pointSize);

}  // namespace platform::backend
