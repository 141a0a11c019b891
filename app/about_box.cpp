// SPDX-License-Identifier: MIT
// DlgProc: the About box. Only OK closes it; the cancel command that Esc and
// the close box give is left unhandled, so the box stays.
#include "app/app.h"
#include "scene/app_state.h"
#include "win32/windows.h"

INT_PTR CALLBACK DlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;  // the dialog manager gives the focus to OK
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        EndDialog(hwnd, 1);
        appState.paused = false;
      }
      return 0;
    default:
      return 0;
  }
}
