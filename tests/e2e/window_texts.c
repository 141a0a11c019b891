// SPDX-License-Identifier: MIT
/* A Windows console program that the tests of the Windows build run beside
 * frelna.exe (under Wine) to read, from inside the Windows session, what its
 * windows hold:
 *
 *   window-texts
 *
 * prints, one line each, tab-separated, in UTF-8:
 *   acp	CODEPAGE                     the session's ANSI code page
 *   window	CLASS	TEXT	L T R B        every visible top-level window of
 *                                       class MainClass or #32770 (a dialog),
 *                                       with its rectangle on the screen
 *   child	ID	CLASS	TEXT	L T R B        each of a dialog's controls
 *
 * Texts are read with InternalGetWindowText, which returns what the window
 * stores (and the system draws) without sending it a message, so the reader's
 * own code page plays no part. Exit status 0, or 1 when nothing was found. */
#include <windows.h>

static HANDLE out;
static int found;

static void Write(const char* bytes, int length) {
  DWORD written;
  WriteFile(out, bytes, (DWORD)length, &written, NULL);
}

static void WriteText(const char* text) {
  Write(text, lstrlenA(text));
}

static void WriteWide(const WCHAR* text) {
  char utf8[1024];
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
  if (length > 1) Write(utf8, length - 1);
}

static void WriteNumber(long value) {
  char text[16];
  wsprintfA(text, "%ld", value);
  WriteText(text);
}

/* "\tCLASS\tTEXT\tL T R B\n" */
static void WriteWindow(HWND window) {
  WCHAR text[512], name[256];
  RECT rect;
  GetClassNameW(window, name, 256);
  InternalGetWindowText(window, text, 512);
  GetWindowRect(window, &rect);
  WriteText("\t");
  WriteWide(name);
  WriteText("\t");
  WriteWide(text);
  WriteText("\t");
  WriteNumber(rect.left);
  WriteText(" ");
  WriteNumber(rect.top);
  WriteText(" ");
  WriteNumber(rect.right);
  WriteText(" ");
  WriteNumber(rect.bottom);
  WriteText("\n");
}

static BOOL CALLBACK OnChild(HWND child, LPARAM parent) {
  if (GetParent(child) != (HWND)parent) return TRUE;
  WriteText("child\t");
  WriteNumber(GetDlgCtrlID(child));
  WriteWindow(child);
  return TRUE;
}

static BOOL CALLBACK OnTopLevel(HWND window, LPARAM unused) {
  WCHAR name[256];
  (void)unused;
  if (!IsWindowVisible(window) || GetClassNameW(window, name, 256) == 0) return TRUE;
  if (lstrcmpW(name, L"MainClass") != 0 && lstrcmpW(name, L"#32770") != 0) return TRUE;
  found = 1;
  WriteText("window");
  WriteWindow(window);
  if (lstrcmpW(name, L"#32770") == 0) EnumChildWindows(window, OnChild, (LPARAM)window);
  return TRUE;
}

int main(void) {
  out = GetStdHandle(STD_OUTPUT_HANDLE);
  WriteText("acp\t");
  WriteNumber((long)GetACP());
  WriteText("\n");
  EnumWindows(OnTopLevel, 0);
  return found ? 0 : 1;
}
