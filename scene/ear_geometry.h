// SPDX-License-Identifier: MIT
// The ear's outline as integer pixel positions: the pure part of DrawEar,
// kept apart so that its vertex buffer can be checked directly.
#pragma once

#include "win32/windows.h"

// Points of the vertex buffer that DrawEar owns on each call. The outline
// always has EAR_SAMPLES points, so the buffer never fills.
const int EAR_BUFFER_CAPACITY = 7000;
const int EAR_SAMPLES = 6280;

// While the ear on the right is turned by `angle`, the one on the left is
// turned by LEFT_EAR_TURN - angle: 6.28 exactly as written, not 2*pi, so the
// left ear leans 0.0032 rad further.
const double LEFT_EAR_TURN = 6.28;

// Fills `vertices` with the ear's samples, turned by `angle` and placed by
// `step` and `side` (0 right, 1 left), and returns how many it stored: 6280
// for sides 0 and 1, 0 for any other side. Stores at most `capacity` points.
int ComputeEarOutline(double angle, INT step, INT side, POINT* vertices, int capacity);

// The ear's fill region: the polygon through the first sampleCount - 1
// points of `outline` (the last sample's point is left out), closed back to
// the first, WINDING. The caller releases it.
HRGN CreateEarRegion(const POINT* outline, int sampleCount);
