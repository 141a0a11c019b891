// SPDX-License-Identifier: MIT
#include "scene/app_state.h"
#include "scene/scene.h"

namespace {

void DrawLine(HDC dc, int fromX, int fromY, int toX, int toY) {
  MoveToEx(dc, fromX, fromY, NULL);
  LineTo(dc, toX, toY);
}

void DrawNoseOutline(HDC dc) {
  MoveToEx(dc, 310, 255, NULL);
  LineTo(dc, 330, 255);
  LineTo(dc, 320, 270);
  LineTo(dc, 310, 255);
}

void DrawMouth(HDC dc) {
  Arc(dc, 280, 260, 320, 280, 280, 270, 320, 270);
  Arc(dc, 320, 260, 360, 280, 320, 270, 360, 270);
}

void DrawWhiskers(HDC dc) {
  DrawLine(dc, 340, 260, 380, 250);
  DrawLine(dc, 300, 260, 260, 250);
  DrawLine(dc, 340, 270, 380, 266);
  DrawLine(dc, 300, 270, 260, 266);
  DrawLine(dc, 340, 265, 380, 258);
  DrawLine(dc, 300, 265, 260, 258);
}

}  // namespace

void DrawHead(HDC dc) {
  HBRUSH lightGrey = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  HGDIOBJ entryBrush = SelectObject(dc, lightGrey);
  RECT whole = {0, 0, FRAME_WIDTH, FRAME_HEIGHT};
  FillRect(dc, &whole, lightGrey);

  SelectObject(dc, appState.greyBrush);
  HPEN greyPen = CreatePen(PS_SOLID, 1, 0x7F7F7F);
  HGDIOBJ entryPen = SelectObject(dc, greyPen);
  Ellipse(dc, 250, 170, 390, 310);

  HPEN blackPen = CreatePen(PS_SOLID, 1, 0x000000);
  SelectObject(dc, blackPen);
  Ellipse(dc, 340, 220, 360, 240);
  Ellipse(dc, 280, 220, 300, 240);

  HBRUSH pupilBrush = CreateSolidBrush(0x000000);
  SelectObject(dc, pupilBrush);
  Ellipse(dc, 345, 230, 355, 240);
  Ellipse(dc, 285, 230, 295, 240);

  DrawNoseOutline(dc);
  DrawMouth(dc);
  DrawWhiskers(dc);

  HBRUSH noseBrush = CreateSolidBrush(0x000000);
  SelectObject(dc, noseBrush);
  const POINT nose[3] = {{310, 255}, {330, 255}, {320, 270}};
  HRGN noseRegion = CreatePolygonRgn(nose, 3, WINDING);
  FillRgn(dc, noseRegion, noseBrush);

  SelectObject(dc, entryPen);
  SelectObject(dc, entryBrush);
  DeleteObject(greyPen);
  DeleteObject(blackPen);
  DeleteObject(pupilBrush);
  DeleteObject(noseBrush);
  DeleteObject(noseRegion);
}
