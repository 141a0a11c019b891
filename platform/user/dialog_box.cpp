// SPDX-License-Identifier: MIT
// Modal dialog boxes: DialogBoxParamA, EndDialog and the box's own window
// procedure.
#include <cstdint>
#include <span>

#include "platform/backend.h"
#include "platform/resources/resources.h"
#include "platform/user/window_manager.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace platform {
namespace {

// A template without DS_SETFONT is laid out in this font.
constexpr const char* kSystemDialogFace = "MS Sans Serif";
constexpr int kSystemDialogPointSize = 8;

bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* dialog) {
  HRSRC found = FindResourceA(instance, name, RT_DIALOG);
  if (found == nullptr) return false;
  const void* bytes = LockResource(LoadResource(instance, found));
  DWORD size = SizeofResource(instance, found);
  if (bytes == nullptr) return false;
  return ReadDialogTemplate(std::span(static_cast<const std::uint8_t*>(bytes), size), dialog);
}

// Where the box's client area goes: the template's position counts from the
// owner's client area, or from the screen with DS_ABSALIGN or no owner.
POINT BoxOrigin(const DialogTemplate& dialog, FontMetrics font, HWND owner) {
  RECT offset = DialogUnitsToPixels(dialog.x, dialog.y, dialog.cx, dialog.cy, font);
  POINT base{0, 0};
  Window* ownerWindow = LookUpWindow(owner);
  if (ownerWindow != nullptr && (dialog.style & DS_ABSALIGN) == 0)
    base = backend::ClientOriginOnScreen(ownerWindow->native);
  return POINT{base.x + offset.left, base.y + offset.top};
}

// Makes the box's window and its backend object, hidden. Null on failure.
HWND CreateBox(const DialogTemplate& dialog, HWND owner, DLGPROC dialogProc, int* focusId) {
  backend::DialogDesc desc;
  const bool templateFont = (dialog.style & DS_SETFONT) != 0;
  desc.fontFaceUtf8 = templateFont ? dialog.faceUtf8 : kSystemDialogFace;
  desc.fontPointSize = templateFont ? dialog.pointSize : kSystemDialogPointSize;
  FontMetrics font = backend::DialogFontMetrics(desc.fontFaceUtf8, desc.fontPointSize);
  if (!LayOutDialog(dialog, font, &desc, focusId)) return nullptr;
  desc.owner = owner;
  desc.clientOrigin = BoxOrigin(dialog, font, owner);

  auto owned = std::make_unique<Window>();
  owned->proc = DialogWindowProc;
  owned->style = dialog.style;
  owned->owner = owner;
  owned->clientWidth = desc.clientWidth;
  owned->clientHeight = desc.clientHeight;
  owned->dialog = std::make_unique<DialogState>();
  owned->dialog->proc = dialogProc;
  owned->dialog->controls = desc.controls;
  HWND box = AddWindow(std::move(owned));
  desc.hwnd = box;
  Window* window = LookUpWindow(box);
  window->native = backend::CreateDialog(desc);
  if (window->native == nullptr) {
    FreeWindow(box);
    return nullptr;
  }
  return box;
}

bool BoxEnded(HWND box) {
  Window* window = LookUpWindow(box);
  return window == nullptr || window->dialog->ended;
}

// Dispatches every message of the thread until the box ends. A WM_QUIT ends
// the loop too and is posted again for the loop outside.
void RunBoxLoop(HWND box) {
  MSG msg{};
  while (!BoxEnded(box)) {
    if (GetMessageA(&msg, nullptr, 0, 0) == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchMessageA(&msg);
  }
}

INT_PTR ResultOf(HWND box) {
  Window* window = LookUpWindow(box);
  return window != nullptr ? window->dialog->result : 0;
}

}  // namespace

// What the box does with what its dialog procedure leaves unhandled: the
// close request becomes the cancel command (which nothing handles by
// default), commands and system keys do nothing, painting only validates.
LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookUpWindow(hwnd);
  if (window == nullptr || window->dialog == nullptr) return 0;
  if (window->dialog->proc(hwnd, message, wParam, lParam) != FALSE) return 0;
  switch (message) {
    case WM_CLOSE:
      PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
      return 0;
    case WM_COMMAND:
    case WM_SYSKEYUP:
    case WM_SYSKEYDOWN:
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform

using platform::LookUpWindow;

// Shows the box even without WS_VISIBLE and runs its own loop, which goes on
// dispatching every window's messages (timers included), until EndDialog.
// The owner is disabled meanwhile and enabled again before the box goes.
// Returns EndDialog's result (0 when a WM_QUIT ended the loop first); 0 when
// `owner` is given but is no window; -1 when the template cannot be found or
// read or the box cannot be made. Of the creation messages only
// WM_INITDIALOG reaches the dialog procedure.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam) {
  if (owner != nullptr && LookUpWindow(owner) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  platform::DialogTemplate dialog;
  if (dialogProc == nullptr || !platform::LoadDialogTemplate(instance, templateName, &dialog)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  platform::EnsureDisplayOpen();
  int focusId = -1;
  HWND box = platform::CreateBox(dialog, owner, dialogProc, &focusId);
  if (box == nullptr) return -1;

  if (dialogProc(box, WM_INITDIALOG, 0, initParam) != FALSE && focusId >= 0 &&
      !platform::BoxEnded(box))
    platform::backend::SetDialogFocus(LookUpWindow(box)->native, focusId);
  bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  if (!platform::BoxEnded(box)) ShowWindow(box, SW_SHOWNORMAL);
  platform::RunBoxLoop(box);
  INT_PTR result = platform::ResultOf(box);
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(box)) DestroyWindow(box);
  return result;
}

// Only sets the box's result and a flag; the box goes once the dialog
// procedure has returned to the box's loop.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  platform::Window* window = LookUpWindow(dialog);
  if (window == nullptr || window->dialog == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  window->dialog->ended = true;
  window->dialog->result = result;
  return TRUE;
}
