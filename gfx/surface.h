// SPDX-License-Identifier: MIT
// What the window manager stand-in needs of the drawing layer beyond the
// platform API: a drawing context over pixels it owns (a window's client
// area), and read access to a context's pixels for presenting and testing.
#pragma once

#include <cstdint>

#include "win32/types.h"

namespace gfx {

// 32-bit pixels, 0x00RRGGBB in a native-endian uint32_t (the layout of a
// 32-bit DIB and of cairo's RGB24). Row y starts at pixels + y * stride.
struct Surface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in pixels, >= width
};

// A context that draws into `surface`, which the caller owns and keeps alive
// (and at the same address) until DestroySurfaceDC. Counts as a live object.
HDC CreateSurfaceDC(const Surface& surface);
void DestroySurfaceDC(HDC dc);

// The bounding box (surface pixels) of what may have changed in a surface
// context's pixels since the last call, and starts afresh: {0, 0, 0, 0} when
// nothing did. Every drawing call adds the box it may have written, cut to
// the surface; BitBlt adds only the pixels it actually changed. Always empty
// for a memory context or an invalid handle.
RECT TakeDamage(HDC dc);

// The pixels a context draws into: its selected bitmap for a memory context,
// the surface for a surface context. Empty (null pixels) when there are none.
Surface SurfaceOf(HDC dc);

// Converts a COLORREF (0x00BBGGRR) to a stored pixel (0x00RRGGBB). The top
// byte of the COLORREF is dropped. One shift and one byte swap:
// 0x??BBGGRR << 8 is 0xBBGGRR00, whose byte reverse is 0x00RRGGBB.
constexpr std::uint32_t PixelFromColor(COLORREF c) {
  return __builtin_bswap32(static_cast<std::uint32_t>(c) << 8);
}

}  // namespace gfx
