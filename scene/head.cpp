// SPDX-License-Identifier: MIT
#include "scene/app_state.h"
#include "scene/head_shapes.h"
#include "scene/scene.h"

namespace {

// Paints the head from back to front, so that later shapes cover earlier ones. The helpers choose
// no pen or brush: they draw with whatever DrawHead has selected in `dc` at that moment, so the
// order of its SelectObject calls decides the colours.
void DrawEllipse(HDC dc, const RECT& box) {
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
}

void DrawNoseOutline(HDC dc) {
  MoveToEx(dc, NOSE[0].x, NOSE[0].y, NULL);
  LineTo(dc, NOSE[1].x, NOSE[1].y);
  LineTo(dc, NOSE[2].x, NOSE[2].y);
  LineTo(dc, NOSE[0].x, NOSE[0].y);
}

void DrawMouth(HDC dc) {
  for (const HeadArc& arc : MOUTH) {
    // With the default counter-clockwise arc direction, the way from the left end (280, 270) to
    // the right end (320, 270) runs through the bottom of the box.
    Arc(dc, arc.box.left, arc.box.top, arc.box.right, arc.box.bottom, arc.from.x, arc.from.y,
        arc.to.x, arc.to.y);
  }
}

void DrawWhiskers(HDC dc) {
  for (const auto& whisker : WHISKERS) {
    MoveToEx(dc, whisker[0].x, whisker[0].y, NULL);
    LineTo(dc, whisker[1].x, whisker[1].y);
  }
}

}  // namespace

void DrawHead(HDC dc) {
  HBRUSH lightGrey = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  HGDIOBJ entryBrush = SelectObject(dc, lightGrey);
  RECT whole = {0, 0, FRAME_WIDTH, FRAME_HEIGHT};
  FillRect(dc, &whole, lightGrey);

  SelectObject(dc, appState.greyBrush);
  HPEN greyPen = CreatePen(PS_SOLID, 1, HARE_GREY);
  HGDIOBJ entryPen = SelectObject(dc, greyPen);
  DrawEllipse(dc, HEAD_DISC);

  HPEN blackPen = CreatePen(PS_SOLID, 1, 0x000000);
  SelectObject(dc, blackPen);
  // greyBrush is still selected, so the eyes get a black outline around the head's own grey.
  DrawEllipse(dc, EYES[0]);
  DrawEllipse(dc, EYES[1]);

  HBRUSH pupilBrush = CreateSolidBrush(0x000000);
  SelectObject(dc, pupilBrush);
  DrawEllipse(dc, PUPILS[0]);
  DrawEllipse(dc, PUPILS[1]);

  DrawNoseOutline(dc);
  DrawMouth(dc);
  DrawWhiskers(dc);

  HBRUSH noseBrush = CreateSolidBrush(0x000000);
  SelectObject(dc, noseBrush);
  HRGN noseRegion = CreatePolygonRgn(NOSE, 3, WINDING);
  FillRgn(dc, noseRegion, noseBrush);

  // Must come before the deletions: DeleteObject fails on a pen or brush that a DC still holds.
  SelectObject(dc, entryPen);
  SelectObject(dc, entryBrush);
  DeleteObject(greyPen);
  DeleteObject(blackPen);
  DeleteObject(pupilBrush);
  DeleteObject(noseBrush);
  DeleteObject(noseRegion);
}
