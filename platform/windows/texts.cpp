// SPDX-License-Identifier: MIT
// The Windows build's texts on any code page. The program is written for a
// Cyrillic Windows: its caption is Windows-1251 bytes given to
// CreateWindowExA, and it shows its About box through DialogBoxParamA. The
// system reads such bytes in its own ANSI code page, so on any other one the
// caption comes out as other letters, and the box's texts (UTF-16 in the
// dialog template) pass through that code page on their way into an ANSI
// dialog's controls and come out as question marks.
//
// This file is linked into frelna.exe only. It gives the program's calls of
// those two functions its own import slots, so that they reach the wrappers
// below instead of USER32 directly:
// - CreateWindowExA creates the window as asked (an ANSI window of the
//   program's ANSI class), then sets its text to the caption decoded from
//   Windows-1251 through DefWindowProcW's WM_SETTEXT, which stores and shows
//   the UTF-16 text itself. Sent as a message instead, the text would reach
//   the ANSI window procedure converted to the system's code page again.
// - DialogBoxParamA becomes DialogBoxParamW with the same template, owner,
//   procedure and parameter: a Unicode dialog takes the template's UTF-16
//   texts as they are. Its procedure then gets the Unicode forms of its
//   messages; the program's DlgProc reads no text from any message it
//   handles (WM_INITDIALOG, WM_COMMAND), so nothing else changes for it.
// When the system has no Windows-1251 table, the texts stay as the ANSI
// calls gave them.
#include <cstddef>

#include "win32/windows.h"

namespace {

const UINT kProgramCodePage = 1251;

// The real functions, from USER32 itself: this file's own calls must not go
// through the slots below.
template <typename Function>
Function User32(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

using CreateWindowExAFunction = HWND(WINAPI*)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int,
                                              HWND, HMENU, HINSTANCE, LPVOID);

// `text` (a Windows-1251 string) as UTF-16 in `wide`, which holds `size`
// characters; false when it does not fit or the code page is missing.
bool Decode(LPCSTR text, WCHAR* wide, int size) {
  return MultiByteToWideChar(kProgramCodePage, 0, text, -1, wide, size) > 0;
}

// A window's text is a string unless it names a resource: 0xFF, then its
// number.
bool IsText(LPCSTR name) {
  return name != NULL && static_cast<unsigned char>(name[0]) != 0xFF;
}

HWND WINAPI CreateWindowExInProgramCodePage(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                            DWORD style, int x, int y, int width, int height,
                                            HWND parent, HMENU menu, HINSTANCE instance,
                                            LPVOID parameter) {
  static const CreateWindowExAFunction create = User32<CreateWindowExAFunction>("CreateWindowExA");
  if (create == NULL) return NULL;
  HWND window = create(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                       instance, parameter);
  WCHAR wide[256];
  if (window != NULL && IsText(windowName) && Decode(windowName, wide, 256)) {
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide));
  }
  return window;
}

INT_PTR WINAPI DialogBoxInUnicode(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                  DLGPROC procedure, LPARAM parameter) {
  WCHAR wide[256];
  LPCWSTR name = reinterpret_cast<LPCWSTR>(templateName);
  if (!IS_INTRESOURCE(templateName)) {
    if (!Decode(templateName, wide, 256)) return -1;
    name = wide;
  }
  return DialogBoxParamW(instance, name, owner, procedure, parameter);
}

}  // namespace

// The import slots the program's calls go through (the toolchain names a
// 32-bit import slot "__imp__" NAME "@" the bytes of its arguments). Defined
// here, the linker takes them instead of USER32's import library's.
extern "C" {
extern const CreateWindowExAFunction frelnaCreateWindowExASlot __asm__("__imp__CreateWindowExA@48");
const CreateWindowExAFunction frelnaCreateWindowExASlot = CreateWindowExInProgramCodePage;

using DialogBoxParamAFunction = INT_PTR(WINAPI*)(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
extern const DialogBoxParamAFunction frelnaDialogBoxParamASlot __asm__("__imp__DialogBoxParamA@20");
const DialogBoxParamAFunction frelnaDialogBoxParamASlot = DialogBoxInUnicode;
}
