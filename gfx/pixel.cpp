// SPDX-License-Identifier: MIT
// SetPixel and GetPixel.
#include "gfx/clip.h"
#include "gfx/damage.h"

namespace gfx {

constinit PixelTarget pixelTarget = {};

namespace {

// A surface context's pixel also grows its damage.
COLORREF StoreWithDamage(DcObject& context, std::uint32_t* pixel, int x, int y, COLORREF color) {
  AddSurfaceDamage(context, x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
  *pixel = PixelFromColor(color);
  return color;
}

// Every call whose context is not the remembered one. A memory context that
// keeps a record becomes the remembered one.
[[gnu::noinline]] COLORREF SetPixelLookingUp(HDC dc, int x, int y, COLORREF color) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return CLR_INVALID;
  const Surface& s = context->target;
  if (!PixelInSurface(x, y, s)) return CLR_INVALID;
  color &= 0xFFFFFFu;
  std::uint32_t* pixel = s.pixels + static_cast<std::ptrdiff_t>(y) * s.stride + x;
  if (context->surfaceContext) return StoreWithDamage(*context, pixel, x, y, color);
  context->record.Wrote({x, y, std::int64_t{x} + 1, std::int64_t{y} + 1});
  *pixel = PixelFromColor(color);
  RememberPixelTarget(dc, s, context->record);
  return color;
}

}  // namespace
}  // namespace gfx

using namespace gfx;

// Every surface here holds 24-bit colour, so the colour set is the colour
// asked for (its top byte dropped). Outside the pixels: -1, nothing set.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
  // A copy, read whole before any test.
  const PixelTarget target = pixelTarget;
  if (dc != target.dc) return SetPixelLookingUp(dc, x, y, color);
  if (!PixelInSurface(x, y, target.width, target.height)) return CLR_INVALID;
  color &= 0xFFFFFFu;
  const std::size_t at = static_cast<std::size_t>(y) * target.width + static_cast<std::size_t>(x);
  // Most single pixels of a frame are set to the colour they already hold
  // (an outline sampled far finer than its pixels): one load spares those
  // the stores, and a pixel left as it was is nothing the record must know.
  const std::uint32_t value = PixelFromColor(color);
  if (target.pixels[at] != value) {
    target.pixels[at] = value;
    target.marks[at / std::size_t{kChunkPixels}] = kDrawn;
  }
  return color;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  const DcObject* context = LookUpDc(dc);
  if (context == nullptr) return CLR_INVALID;
  const Surface& s = context->target;
  if (!PixelInSurface(x, y, s)) return CLR_INVALID;
  return ColorFromPixel(s.pixels[static_cast<std::ptrdiff_t>(y) * s.stride + x] & 0xFFFFFFu);
}
