// SPDX-License-Identifier: MIT
// The program's shell: entry, main window class, window procedure and the
// About box procedure.
#pragma once

#include "win32/windows.h"

// Registers MainClass (menu APP_MENU, icon APP_ICON, arrow cursor, light-grey
// background) for `instance`. 1 when the class was registered, 0 otherwise.
BOOL RegisterMainClass(HINSTANCE instance);

// The window procedure of MainClass: timer ticks, key and left-button
// releases, menu commands and destruction; everything else goes to
// DefWindowProcA unchanged.
LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The About box's dialog procedure: OK ends the box and resumes the animation.
INT_PTR CALLBACK DlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
