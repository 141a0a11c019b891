// SetPixel and GetPixel.
#include "gfx/clip.h"

using namespace gfx;

// Every surface here holds 24-bit colour, so the colour set is the colour
// asked for (its top byte dropped). Outside the pixels: -1, nothing set.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return CLR_INVALID;
  const Surface& s = context->target;
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
  color &= 0xFFFFFFu;
  AddDamage(*context, x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
  s.pixels[static_cast<std::ptrdiff_t>(y) * s.stride + x] = PixelFromColor(color);
  return color;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
  const DcObject* context = LookUpDc(dc);
  if (context == nullptr) return CLR_INVALID;
  const Surface& s = context->target;
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
  return ColorFromPixel(s.pixels[static_cast<std::ptrdiff_t>(y) * s.stride + x] & 0xFFFFFFu);
}
