// The one clipping path of every primitive: figures are computed in 64-bit
// coordinates, cut to the target's rectangle here, and only then written
// with tight loops that do no bounds checks of their own.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gfx/objects.h"
#include "gfx/surface.h"

namespace gfx {

// The pixels a context draws into; empty (0x0) if the context is not valid.
inline Surface TargetOf(HDC dc) {
  const DcObject* context = LookUpDc(dc);
  return context != nullptr ? context->target : Surface{};
}

// Damage rule: a call that draws into a surface context adds the box
// [left, right) x [top, bottom) it may have written, cut to the surface, to
// the context's damage (their bounding box). A few compares per call, none
// per pixel; a memory context returns at the first test.
inline void AddDamage(DcObject& context, std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
  if (!context.surfaceContext) return;
  const Surface& s = context.target;
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, s.width);
  bottom = std::min<std::int64_t>(bottom, s.height);
  if (left >= right || top >= bottom) return;
  RECT& d = context.damage;
  if (d.right <= d.left || d.bottom <= d.top) {
    d = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
         static_cast<LONG>(bottom)};
    return;
  }
  d.left = std::min(d.left, static_cast<LONG>(left));
  d.top = std::min(d.top, static_cast<LONG>(top));
  d.right = std::max(d.right, static_cast<LONG>(right));
  d.bottom = std::max(d.bottom, static_cast<LONG>(bottom));
}

// Columns [left, right) of row y, cut to the surface; nothing if empty.
inline void FillSpan(const Surface& s, std::int64_t y, std::int64_t left, std::int64_t right,
                     std::uint32_t pixel) {
  if (y < 0 || y >= s.height) return;
  left = std::max<std::int64_t>(left, 0);
  right = std::min<std::int64_t>(right, s.width);
  if (left >= right) return;
  std::fill_n(s.pixels + y * s.stride + left, right - left, pixel);
}

inline void PlotPixel(const Surface& s, std::int64_t x, std::int64_t y, std::uint32_t pixel) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  s.pixels[y * s.stride + x] = pixel;
}

// Rows [top, bottom) cut to the surface.
struct RowRange {
  std::int64_t first;
  std::int64_t end;
};
inline RowRange ClipRows(const Surface& s, std::int64_t top, std::int64_t bottom) {
  return {std::max<std::int64_t>(top, 0), std::min<std::int64_t>(bottom, s.height)};
}

}  // namespace gfx
