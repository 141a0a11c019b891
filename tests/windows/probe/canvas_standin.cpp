// SPDX-License-Identifier: MIT
// The canvas on our stand-in: a compatible bitmap in a memory context, read
// through the drawing layer's own access to a context's pixels.
#include "gfx/surface.h"
#include "tests/windows/probe/canvas.h"

ProbeCanvas MakeCanvas(int width, int height) {
  ProbeCanvas canvas;
  canvas.dc = CreateCompatibleDC(nullptr);
  if (canvas.dc == nullptr) return canvas;
  canvas.bitmap = CreateCompatibleBitmap(canvas.dc, width, height);
  canvas.previous = SelectObject(canvas.dc, canvas.bitmap);
  const gfx::Surface s = gfx::SurfaceOf(canvas.dc);
  if (s.pixels == nullptr || s.width != width || s.height != height) {
    FreeCanvas(canvas);
    return canvas;
  }
  canvas.width = width;
  canvas.height = height;
  canvas.pixels = s.pixels;
  canvas.stride = s.stride;
  return canvas;
}

// The stand-in draws straight into the pixels.
void SettleCanvas(const ProbeCanvas&) {}

void FreeCanvas(ProbeCanvas& canvas) {
  SelectObject(canvas.dc, canvas.previous);
  DeleteObject(canvas.bitmap);
  DeleteDC(canvas.dc);
  canvas = {};
}
