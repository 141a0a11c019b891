// SPDX-License-Identifier: MIT
// SetPixel.
#include "gfx/clip.h"
#include "gfx/damage.h"

namespace gfx {
namespace {

// Every call whose context is not the one at hand.
[[gnu::noinline]] COLORREF SetPixelLookingUp(HDC dc, int x, int y, COLORREF color) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return CLR_INVALID;
  const Surface& s = context->target;
  if (!PixelInSurface(x, y, s)) return CLR_INVALID;
  AddDamage(*context, x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
  s.pixels[static_cast<std::ptrdiff_t>(y) * s.stride + x] = PixelFromColor(color);
  return color;
}

}  // namespace
}  // namespace gfx

using namespace gfx;

// Every surface here holds 24-bit colour, so the colour set is the colour
// asked for (its top byte dropped). Outside the pixels: -1, nothing set.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
  color &= 0xFFFFFFu;
  switch (SetPixelAtHand(dc, x, y, PixelFromColor(color))) {
    case PixelAtHand::Set:
      return color;
    case PixelAtHand::Outside:
      return CLR_INVALID;
    case PixelAtHand::NotAtHand:
      break;
  }
  return SetPixelLookingUp(dc, x, y, color);
}
