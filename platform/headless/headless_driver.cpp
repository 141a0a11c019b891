// SPDX-License-Identifier: MIT
// What tests use to drive the headless backend.
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_state.h"
#include "platform/user/test_reset.h"
#include "win32/user.h"

namespace platform::headless {
namespace {

// Walks the windows in handle order and keeps the last match, so with several boxes open the one
// with the greatest handle wins. Destroyed boxes still in the map are passed over.
backend::NativeWindow* OpenDialogWindow() {
  backend::NativeWindow* open = nullptr;
  for (auto& [hwnd, native] : TheState().windows) {
    if (native->record.isDialog && !native->record.destroyed) open = native.get();
  }
  return open;
}

// The identifier fills the low word and leaves the high word 0, which is BN_CLICKED: IDCANCEL goes
// out as wParam 2.
void CommandToOpenDialog(int id) {
  if (backend::NativeWindow* box = OpenDialogWindow())
    events::QueueMessage(box->hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

}  // namespace

void Reset() {
  ResetForTests();
  // Frees every NativeWindow, so pointers obtained earlier from Record or OpenDialog dangle from
  // here on.
  TheState() = State{};
}

void FailOpen(const std::string& reason) {
  TheState().failOpen = true;
  TheState().failReason = reason;
}

bool DisplayOpened() {
  return TheState().opened;
}

std::uint64_t Now() {
  return TheState().nowMs;
}

// A time already past is accepted: with the clock at 100, an action scripted for 50 runs at the
// next wait and the clock stays at 100.
void At(std::uint64_t ms, std::function<void()> action) {
  TheState().actions.emplace(ms, std::move(action));
}

void Busy(std::uint64_t ms) {
  TheState().nowMs += ms;
}

void Input(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  events::QueueInput(hwnd, message, wParam, lParam);
}

void KeyDown(HWND hwnd, UINT virtualKey) {
  // Repeat count 1 with the previous-state bit clear: each call is a fresh press, not an
  // auto-repeat.
  Input(hwnd, WM_KEYDOWN, virtualKey, 1);
}

// Key data of a release: repeat count 1, previous state down, transition up.
void KeyUp(HWND hwnd, UINT virtualKey) {
  Input(hwnd, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

// Also the context bit (29): Alt is held.
void SysKeyDown(HWND hwnd, UINT virtualKey) {
  Input(hwnd, WM_SYSKEYDOWN, virtualKey, static_cast<LPARAM>(0x20000001u));
}
void SysKeyUp(HWND hwnd, UINT virtualKey) {
  Input(hwnd, WM_SYSKEYUP, virtualKey, static_cast<LPARAM>(0xE0000001u));
}

void LoseFocus(HWND hwnd) {
  events::QueueMessage(hwnd, WM_KILLFOCUS, 0, 0);
}

void Click(HWND hwnd, int x, int y) {
  // The masks keep a negative x from spilling into y's half: (-1, 2) packs to 0x0002FFFF.
  LPARAM position = static_cast<LPARAM>((static_cast<DWORD>(y & 0xFFFF) << 16) | (x & 0xFFFF));
  Input(hwnd, WM_LBUTTONDOWN, 0x0001, position);  // MK_LBUTTON
  Input(hwnd, WM_LBUTTONUP, 0, position);
}

void RequestClose(HWND hwnd) {
  events::QueueMessage(hwnd, WM_CLOSE, 0, 0);
}

void ChooseMenuItem(HWND hwnd, UINT id) {
  events::QueueMessage(hwnd, WM_COMMAND, id, 0);
}

void Expose(HWND hwnd, const RECT* rect) {
  events::InvalidateClient(hwnd, rect);
}

// The record lives in its own heap object, so making more windows does not move it. The pointer
// holds until Reset or, for a destroyed dialog box, until another box is destroyed.
const WindowRecord* Record(HWND hwnd) {
  auto& windows = TheState().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : &it->second->record;
}

int RecordCount() {
  return static_cast<int>(TheState().windows.size());
}

int TopLevelCount() {
  return TheState().topLevelCount;
}

const WindowRecord* OpenDialog() {
  backend::NativeWindow* box = OpenDialogWindow();
  return box != nullptr ? &box->record : nullptr;
}

int OpenDialogCount() {
  int open = 0;
  for (const auto& [hwnd, native] : TheState().windows)
    open += native->record.isDialog && !native->record.destroyed;
  return open;
}

void PressDialogButton(int id) {
  CommandToOpenDialog(id);
}

void PressEnter() {
  backend::NativeWindow* box = OpenDialogWindow();
  if (box == nullptr) return;
  // Stands unless the focused control is a push button: focus on button 7 sends 7, while focus on
  // another kind of control, or none set yet (-1), sends IDOK.
  int id = IDOK;
  for (const auto& control : box->record.dialog.controls) {
    if (control.id == box->record.focusId &&
        control.kind == backend::DialogControlDesc::Kind::PushButton)
      id = control.id;
  }
  CommandToOpenDialog(id);
}

void PressEscape() {
  CommandToOpenDialog(IDCANCEL);
}

void ClickDialogCloseBox() {
  CommandToOpenDialog(IDCANCEL);
}

}  // namespace platform::headless
