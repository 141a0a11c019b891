// SPDX-License-Identifier: MIT
// WndProc: the frame tick, the controls, the menu commands and destruction.
#include "app/app.h"
#include "res/resource.h"
#include "scene/app_state.h"
#include "scene/scene.h"
#include "win32/windows.h"

namespace {

const UINT kMinSpeedFactor = 1;
const UINT kMaxSpeedFactor = 20;

// Composes the next frame (or none while paused) and copies the whole
// surface into the window, paused or not.
LRESULT OnTimer(HWND hwnd) {
  appState.windowDC = GetDC(hwnd);
  DrawFrame();
  BitBlt(appState.windowDC, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, appState.memoryDC, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, appState.windowDC);
  return 0;
}

LRESULT OnDestroy(HWND hwnd) {
  PostQuitMessage(0);
  KillTimer(hwnd, appState.timerId);
  return 0;
}

// Left is faster, Right slower, any other key pauses or resumes; every
// release restarts the timer, even when nothing changed.
LRESULT OnKeyUp(HWND hwnd, WPARAM key) {
  switch (key) {
    case VK_LEFT:
      appState.speedFactor -= 1;
      if (appState.speedFactor < kMinSpeedFactor) appState.speedFactor = kMinSpeedFactor;
      break;
    case VK_RIGHT:
      appState.speedFactor += 1;
      if (appState.speedFactor > kMaxSpeedFactor) appState.speedFactor = kMaxSpeedFactor;
      break;
    default:
      appState.paused = !appState.paused;
      break;
  }
  KillTimer(hwnd, appState.timerId);
  SetTimer(hwnd, appState.timerId, appState.speedFactor * TICK_UNIT_MS, NULL);
  return 0;
}

// A click pauses or resumes; the timer is left alone.
LRESULT OnLeftButtonUp() {
  appState.paused = !appState.paused;
  return 0;
}

// Help freezes the animation and shows the About box; its OK resumes it.
LRESULT OnCommand(HWND hwnd, WPARAM command) {
  switch (command) {
    case IDM_EXIT:
      DestroyWindow(hwnd);
      break;
    case IDM_HELP:
      appState.paused = true;
      DialogBoxParamA(appState.instance, "APP_DIALOG", hwnd, DlgProc, 0);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      return OnDestroy(hwnd);
    case WM_KEYUP:
      return OnKeyUp(hwnd, wParam);
    case WM_COMMAND:
      return OnCommand(hwnd, wParam);
    case WM_TIMER:
      return OnTimer(hwnd);
    case WM_LBUTTONUP:
      return OnLeftButtonUp();
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}
