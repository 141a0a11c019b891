// SPDX-License-Identifier: MIT
// The process-wide state of the program: one instance, alive for the whole
// run, shared by the shell (app/) and the scene (scene/).
#pragma once

#include "win32/windows.h"

// Milliseconds of timer interval per unit of speedFactor.
const UINT TICK_UNIT_MS = 50;
const int FRAME_WIDTH = 640;
const int FRAME_HEIGHT = 480;

struct AppState {
  // Shell: start-up, main window and frame clock.
  HINSTANCE instance;
  HWND mainWindow;
  HDC windowDC;  // valid only between GetDC and ReleaseDC within one step
  HDC memoryDC;  // with frameBitmap, the off-screen surface
  HBITMAP frameBitmap;
  UINT timerId;  // 0 for the whole run: the timer is (mainWindow, 0)

  // Shell: keyboard and mouse controls.
  UINT speedFactor;  // 1..20; the timer runs at speedFactor * TICK_UNIT_MS

  // Animation state. DrawFrame reads paused; the controls, the Help command
  // and the About box's OK set and clear it. The swing is DrawFrame's own.
  bool paused;
  double earAngle;  // radians, tilt of the ear on the right
  INT swingStep;    // 0..10
  bool swingBack;   // false while the ears swing out

  // Scene: the grey of the head and of the ears' fill, made during static
  // initialisation and kept for the whole run.
  HBRUSH greyBrush;
};

extern AppState appState;
