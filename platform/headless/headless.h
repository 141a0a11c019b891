// SPDX-License-Identifier: MIT
// The headless backend as tests drive it: no display, a virtual clock,
// scripted actions, injected input and readable client pixels.
//
// The virtual clock starts at 0 and moves only inside WaitForEvents: to the
// next scripted action when one comes before the deadline, else straight to
// the deadline. WaitForEvents with no action scripted and no deadline aborts
// the process: the test would wait forever.
//
// Every top-level window has the same fixed frame: a border of kBorder on
// each side, a title bar of kCaption and, with a menu, a menu bar of
// kMenuBar. A 640 x 480 window with a menu has a 632 x 434 client area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/resources/resources.h"
#include "win32/types.h"

namespace platform::headless {

constexpr int kBorder = 4;
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;
// How many of a window's latest Present times (and animation states) its
// record keeps.
constexpr std::size_t kPresentTimesKept = 64;
// What DialogFontMetrics reports for every face and size.
constexpr FontMetrics kDialogFont = kDefaultDialogFont;

// A fresh start: the window manager's ResetForTests, then the clock at 0, no
// scripted action, no window record, the display openable.
void Reset();

// From now until Reset, Open fails with `reason`.
void FailOpen(const std::string& reason);
// Whether Open succeeded since Reset.
bool DisplayOpened();

std::uint64_t Now();
// Runs `action` from inside WaitForEvents once the clock reaches `ms`
// (at once, at the next wait, if it is already past). Actions due at the
// same time run in the order they were scripted; an action may script more.
void At(std::uint64_t ms, std::function<void()> action);

// The thread is busy for `ms`: the clock moves on at once, running nothing.
// Timers that run out meanwhile are ready at the next look; actions that
// fall due run at the next wait.
void Busy(std::uint64_t ms);

// Input for a window, as a backend reports it (dropped for a disabled one).
void Input(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void KeyDown(HWND hwnd, UINT virtualKey);
void KeyUp(HWND hwnd, UINT virtualKey);
// F10, Alt, or a key pressed (released) while Alt is held.
void SysKeyDown(HWND hwnd, UINT virtualKey);
void SysKeyUp(HWND hwnd, UINT virtualKey);
// The window lost the keyboard focus (another window took it, or the window
// manager grabbed the keyboard for a key of its own): WM_KILLFOCUS.
void LoseFocus(HWND hwnd);
// WM_LBUTTONDOWN then WM_LBUTTONUP at client position (x, y).
void Click(HWND hwnd, int x, int y);
// The close button, Close on the window menu or Alt+F4: WM_CLOSE.
void RequestClose(HWND hwnd);
// A menu item chosen: WM_COMMAND with its identifier.
void ChooseMenuItem(HWND hwnd, UINT id);
// Part of the client area (null: all of it) was uncovered.
void Expose(HWND hwnd, const RECT* rect);

// What the backend knows of one window. A top-level window's record is kept
// after its destruction until Reset; a dialog box's only until the next box
// is destroyed, so that a long run opening box after box holds one record of
// a past box, not all of them. Null for a window the backend never made or
// no longer keeps.
struct WindowRecord {
  bool isDialog = false;
  backend::TopLevelDesc topLevel;  // for a top-level window
  backend::DialogDesc dialog;      // for a dialog box
  int clientWidth = 0, clientHeight = 0;
  bool shown = false;
  int lastShowCommand = -1;
  bool enabled = true;
  bool destroyed = false;
  int focusId = -1;       // last SetDialogFocus
  int menuModeCount = 0;  // EnterMenuMode calls
  int presentCount = 0;
  // The clock at each of the last kPresentTimesKept Presents, oldest first.
  std::vector<std::uint64_t> presentTimes;
  RECT lastDirty{};
  // The client pixels as the display shows them (0x00RRGGBB, clientWidth per
  // row): each Present copies its dirty area over what earlier ones showed,
  // from black at the first; empty before the first Present.
  std::vector<std::uint32_t> presented;
  // Each ShowAnimationState, oldest first (the last kPresentTimesKept).
  struct AnimationState {
    std::uint64_t atMs = 0;  // the clock when it was told
    bool running = false;
    unsigned frameIntervalMs = 0;
    bool operator==(const AnimationState&) const = default;
  };
  std::vector<AnimationState> animationStates;
};
const WindowRecord* Record(HWND hwnd);
// Window records the backend holds now, of live and past windows.
int RecordCount();
// Top-level windows the backend made since Reset, destroyed ones included.
int TopLevelCount();

// The dialog box made last and not destroyed yet, or null.
const WindowRecord* OpenDialog();
// Dialog boxes made and not destroyed yet.
int OpenDialogCount();
// Activations that the box's backend reports as WM_COMMAND: a push button
// clicked (its id); Enter (the focused push button, else IDOK); Esc and the
// close box (IDCANCEL). Nothing happens when no box is open.
void PressDialogButton(int id);
void PressEnter();
void PressEscape();
void ClickDialogCloseBox();

}  // namespace platform::headless
