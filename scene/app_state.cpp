// SPDX-License-Identifier: MIT
#include "scene/app_state.h"

#include "scene/head_shapes.h"

// greyBrush is made here, during static initialisation, before WinMain runs,
// and lives until the process ends.
AppState appState = {
    .instance = NULL,
    .mainWindow = NULL,
    .windowDC = NULL,
    .memoryDC = NULL,
    .frameBitmap = NULL,
    .timerId = 0,
    .speedFactor = 1,
    .paused = false,
    .earAngle = 0.0,
    .swingStep = 0,
    .swingBack = false,
    .greyBrush = CreateSolidBrush(HARE_GREY),
};
