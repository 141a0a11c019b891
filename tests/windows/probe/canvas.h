// SPDX-License-Identifier: MIT
// The probe's drawing target: a memory context over 32-bit pixels that the
// probe can read back, made the way each build of the probe can. Only this
// differs between the Windows build and the build against our stand-in.
#pragma once

#include <cstdint>

#include "win32/windows.h"

struct ProbeCanvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  int width = 0, height = 0;
  // Row y starts at pixels + y * stride; each pixel 0x00RRGGBB.
  const std::uint32_t* pixels = nullptr;
  int stride = 0;
};

// A width x height canvas, or one with a null dc on failure.
ProbeCanvas MakeCanvas(int width, int height);
void FreeCanvas(ProbeCanvas& canvas);
// Makes sure that all drawing so far has reached canvas.pixels.
void SettleCanvas(const ProbeCanvas& canvas);
