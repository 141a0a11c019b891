// The one clipping path of every primitive: figures are computed in 64-bit
// coordinates, cut to the target's rectangle here, and only then written
// with tight loops that do no bounds checks of their own.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gfx/fill.h"
#include "gfx/surface.h"

namespace gfx {

// Columns [left, right) of row y, cut to the surface; nothing if empty.
inline void FillSpan(const Surface& s, std::int64_t y, std::int64_t left, std::int64_t right,
                     std::uint32_t pixel) {
  if (y < 0 || y >= s.height) return;
  left = std::max<std::int64_t>(left, 0);
  right = std::min<std::int64_t>(right, s.width);
  if (left >= right) return;
  FillPixels(s.pixels + y * s.stride + left, right - left, pixel);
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
