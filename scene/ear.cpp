// SPDX-License-Identifier: MIT
#include "scene/app_state.h"
#include "scene/ear_geometry.h"
#include "scene/head_shapes.h"
#include "scene/scene.h"

// Plots every sample as a pixel, then fills the polygon through them; a side other than 0 or 1
// gives no samples and returns before the brush in `dc` changes.
void DrawEar(HDC dc, double angle, INT step, INT side) {
  POINT vertices[EAR_BUFFER_CAPACITY];
  int count = ComputeEarOutline(angle, step, side, vertices, EAR_BUFFER_CAPACITY);
  if (count == 0) return;
  for (int i = 0; i < count; i++) {
    SetPixel(dc, vertices[i].x, vertices[i].y, HARE_GREY);
  }
  SelectObject(dc, appState.greyBrush);
  HRGN region = CreateEarRegion(vertices, count);
  FillRgn(dc, region, appState.greyBrush);
  DeleteObject(region);
}
