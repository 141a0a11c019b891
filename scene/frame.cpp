// SPDX-License-Identifier: MIT
#include "scene/app_state.h"
#include "scene/ear_geometry.h"
#include "scene/scene.h"

namespace {

void AdvanceSwing(void) {
  // One addition or subtraction on the stored angle per frame: never
  // recompute it from the step (the drift is part of the cycle).
  if (!appState.swingBack) {
    appState.earAngle = appState.earAngle + 0.1;
    appState.swingStep = appState.swingStep + 1;
  } else {
    appState.earAngle = appState.earAngle - 0.1;
    appState.swingStep = appState.swingStep - 1;
  }
  if (appState.swingStep == 10) appState.swingBack = true;
  if (appState.swingStep == 0) appState.swingBack = false;
}

}  // namespace

void DrawFrame(void) {
  if (appState.paused) return;
  DrawHead(appState.memoryDC);
  DrawEar(appState.memoryDC, appState.earAngle, appState.swingStep, 0);
  DrawEar(appState.memoryDC, LEFT_EAR_TURN - appState.earAngle, appState.swingStep, 1);
  AdvanceSwing();
}
