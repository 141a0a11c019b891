// SPDX-License-Identifier: MIT
// The canvas on Windows: a top-down 32-bit DIB section in a memory context,
// whose bits the probe reads directly.
#include "tests/windows/probe/canvas.h"

// Gives the probe a memory context whose pixels it can read through a plain pointer. Drawing may
// be queued, so SettleCanvas has to run between the last drawing call and the first read. A failed
// MakeCanvas returns a null dc, which is what callers test.
ProbeCanvas MakeCanvas(int width, int height) {
  ProbeCanvas canvas;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height puts row 0 at the top, so row y starts at y * stride.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  canvas.dc = CreateCompatibleDC(nullptr);
  if (canvas.dc == nullptr) return canvas;
  canvas.bitmap = CreateDIBSection(canvas.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (canvas.bitmap == nullptr || bits == nullptr) {
    DeleteDC(canvas.dc);
    canvas.dc = nullptr;
    return canvas;
  }
  canvas.previous = SelectObject(canvas.dc, canvas.bitmap);
  canvas.width = width;
  canvas.height = height;
  canvas.pixels = static_cast<const std::uint32_t*>(bits);
  canvas.stride = width;
  return canvas;
}

void SettleCanvas(const ProbeCanvas&) {
  GdiFlush();
}

void FreeCanvas(ProbeCanvas& canvas) {
  GdiFlush();
  // A bitmap cannot be deleted while it is selected, so the earlier one goes back first.
  SelectObject(canvas.dc, canvas.previous);
  DeleteObject(canvas.bitmap);
  DeleteDC(canvas.dc);
  canvas = {};
}
