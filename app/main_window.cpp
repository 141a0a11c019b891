// SPDX-License-Identifier: MIT
// WinMain: the single-instance guard, the main window, the off-screen surface,
// the frame timer and the message loop.
#include "app/app.h"
#include "scene/app_state.h"
#include "win32/windows.h"

namespace {

// "Фрельна" in the Windows-1251 code page.
const char kCaption[] = "\xD4\xF0\xE5\xEB\xFC\xED\xE0";
// No sizing border, no maximise box.
const DWORD kMainWindowStyle = WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX;

// True when another copy of the program holds the guard's name.
bool AnotherCopyRuns() {
  SECURITY_ATTRIBUTES attributes = {sizeof(SECURITY_ATTRIBUTES), NULL, TRUE};
  CreateMutexA(&attributes, TRUE, " ");
  // Read at once: nothing may run between the creation and this.
  return GetLastError() == ERROR_ALREADY_EXISTS;
}

void CreateOffscreenSurface() {
  appState.windowDC = GetDC(appState.mainWindow);
  appState.memoryDC = CreateCompatibleDC(appState.windowDC);
  appState.frameBitmap = CreateCompatibleBitmap(appState.windowDC, FRAME_WIDTH, FRAME_HEIGHT);
  SelectObject(appState.memoryDC, appState.frameBitmap);
  SetMapMode(appState.memoryDC, GetMapMode(appState.windowDC));
  ReleaseDC(appState.mainWindow, appState.windowDC);
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, NULL, 0, 0) != 0) DispatchMessageA(&msg);
  return (int)msg.wParam;
}

}  // namespace

BOOL RegisterMainClass(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.style = 0;
  wc.lpfnWndProc = WndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "APP_ICON");
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszMenuName = "APP_MENU";
  wc.lpszClassName = "MainClass";
  return RegisterClassA(&wc) != 0 ? TRUE : FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  if (AnotherCopyRuns()) return 0;
  if (!RegisterMainClass(instance)) return 0;
  appState.instance = instance;
  appState.mainWindow = CreateWindowExA(0, "MainClass", kCaption, kMainWindowStyle, 0, 0, 640, 480,
                                        NULL, NULL, instance, NULL);
  if (appState.mainWindow == NULL) return 0;
  ShowWindow(appState.mainWindow, showCommand);
  UpdateWindow(appState.mainWindow);
  CreateOffscreenSurface();
  SetTimer(appState.mainWindow, appState.timerId, TICK_UNIT_MS, NULL);
  return RunMessageLoop();
}
