// The one clipping path of every primitive: figures are computed in 64-bit
// coordinates, cut to the target's rectangle here, and only then written
// with tight loops that do no bounds checks of their own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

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
// per pixel; a memory context returns at the first test, and the work for a
// surface context stays out of line so that hot callers (SetPixel) stay small.
void AddSurfaceDamage(DcObject& context, std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom);
inline void AddDamage(DcObject& context, std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
  if (context.surfaceContext) AddSurfaceDamage(context, left, top, right, bottom);
}

// Stores `pixel` into p[0..count). Four pixels per 16-byte store: a plain
// loop of 32-bit stores is what the compiler leaves at -O2, and a full-frame
// fill is the largest single cost of every frame.
inline void FillPixels(std::uint32_t* p, std::int64_t count, std::uint32_t pixel) {
  const std::uint32_t quad[4] = {pixel, pixel, pixel, pixel};
  std::int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::memcpy(p + i, quad, sizeof quad);
    std::memcpy(p + i + 4, quad, sizeof quad);
  }
  for (; i < count; ++i) p[i] = pixel;
}

// Columns [left, right) of row y, cut to the surface; nothing if empty.
inline void FillSpan(const Surface& s, std::int64_t y, std::int64_t left, std::int64_t right,
                     std::uint32_t pixel) {
  if (y < 0 || y >= s.height) return;
  left = std::max<std::int64_t>(left, 0);
  right = std::min<std::int64_t>(right, s.width);
  if (left >= right) return;
  FillPixels(s.pixels + y * s.stride + left, right - left, pixel);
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
