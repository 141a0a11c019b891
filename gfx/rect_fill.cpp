// SPDX-License-Identifier: MIT
// FillRect.
#include "gfx/damage.h"
#include "gfx/fill.h"

using namespace gfx;

// Fills columns left..right-1 of rows top..bottom-1; a box with
// right <= left or bottom <= top fills nothing. The brush need not be
// selected. Fails only for a bad context, box or brush.
int WINAPI FillRect(HDC dc, const RECT* box, HBRUSH brush) {
  DcObject* context = LookUpDc(dc);
  const BrushObject* fill = LookUpBrush(brush);
  if (context == nullptr || box == nullptr || fill == nullptr) return 0;
  if (!fill->visible) return 1;
  const Surface& s = context->target;
  const Box clip = ClipToSurface({box->left, box->top, box->right, box->bottom}, s);
  if (clip.Empty()) return 1;
  // A memory context's record fills its whole bitmap itself.
  if (!context->surfaceContext && context->record.FillWhole(clip, fill->pixel)) return 1;
  AddDamage(*context, clip);
  for (std::int64_t y = clip.top; y < clip.bottom; ++y) {
    FillPixels(s.pixels + y * s.stride + clip.left, clip.right - clip.left, fill->pixel);
  }
  return 1;
}
