// FillRect.
#include "gfx/clip.h"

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
  const std::int64_t left = std::max<std::int64_t>(box->left, 0);
  const std::int64_t right = std::min<std::int64_t>(box->right, s.width);
  if (left >= right) return 1;
  const RowRange rows = ClipRows(s, box->top, box->bottom);
  AddDamage(*context, left, rows.first, right, rows.end);
  for (std::int64_t y = rows.first; y < rows.end; ++y) {
    FillPixels(s.pixels + y * s.stride + left, right - left, fill->pixel);
  }
  return 1;
}
