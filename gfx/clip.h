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

// Four pixels, stored as one 16-byte unit at any pixel address. A store of
// it counts as a store of pixels, so unlike a memcpy it does not make the
// compiler reload every other value from memory afterwards.
typedef std::uint32_t PixelQuad __attribute__((vector_size(16), aligned(4)));

// Stores `pixel` into p[0..count) with 16-byte stores, 128 bytes a round: a
// plain loop of 32-bit stores is what the compiler leaves at -O2, and a
// full-frame fill is the largest single cost of every frame. The rounds run
// on 16-byte aligned addresses, so no store straddles a cache line; the
// unaligned head and tail are one store each that may overlap the rest
// (storing the same value twice is harmless), and the few whole stores
// left after the rounds take one jump, not a loop.
inline void FillPixels(std::uint32_t* p, std::int64_t count, std::uint32_t pixel) {
  if (count < 4) {
    for (std::int64_t i = 0; i < count; ++i) p[i] = pixel;
    return;
  }
  const PixelQuad quad = {pixel, pixel, pixel, pixel};
  auto store = [&quad](std::uint32_t* at) { *reinterpret_cast<PixelQuad*>(at) = quad; };
  std::uint32_t* const end = p + count;
  store(p);
  // The first 16-byte boundary after p, at most four pixels on, so <= end.
  const std::uintptr_t skip = 4 - ((reinterpret_cast<std::uintptr_t>(p) / sizeof *p) & 3);
  std::uint32_t* q = p + skip;
  const std::uintptr_t quads = static_cast<std::uintptr_t>(count) - skip;  // in pixels
  for (std::uintptr_t rounds = quads / 32; rounds != 0; --rounds, q += 32) {
    store(q);
    store(q + 4);
    store(q + 8);
    store(q + 12);
    store(q + 16);
    store(q + 20);
    store(q + 24);
    store(q + 28);
  }
  // Up to seven more whole stores, entered at the count that is left.
  switch ((quads / 4) & 7) {
    case 7:
      store(q + 24);
      [[fallthrough]];
    case 6:
      store(q + 20);
      [[fallthrough]];
    case 5:
      store(q + 16);
      [[fallthrough]];
    case 4:
      store(q + 12);
      [[fallthrough]];
    case 3:
      store(q + 8);
      [[fallthrough]];
    case 2:
      store(q + 4);
      [[fallthrough]];
    case 1:
      store(q);
      [[fallthrough]];
    case 0:
      break;
  }
  store(end - 4);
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
