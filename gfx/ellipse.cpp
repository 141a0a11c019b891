// The ellipse walker and Ellipse.
#include "gfx/ellipse_walker.h"

#include <cmath>

namespace gfx {

bool MakeEllipseBox(int left, int top, int right, int bottom, EllipseBox& box) {
  if (right <= left || bottom <= top) return false;
  box = {left, top, std::int64_t{right} - left, std::int64_t{bottom} - top};
  return true;
}

// Worked in doubled units, so pixel centres and the box's centre are
// integers: centre of column u is 2u + 1, the ellipse's centre is at W.
ColumnRun CoveredColumns(const EllipseBox& box, std::int64_t v) {
  const std::int64_t w = box.width;
  const std::int64_t h = box.height;
  if (v == (h - 1) / 2 || v == h / 2) return {0, w - 1};
  const double dy = static_cast<double>(2 * v + 1 - h) / static_cast<double>(h);
  const double reach = static_cast<double>(w) * std::sqrt(std::max(0.0, 1.0 - dy * dy));
  std::int64_t first =
      static_cast<std::int64_t>(std::ceil((static_cast<double>(w - 1) - reach) / 2));
  first = std::max<std::int64_t>(first, 0);
  // Warning: take the last column from the first by symmetry, never from
  // its own rounding, or the two halves may differ by a pixel.
  if (2 * first > w - 1) first = (w - 1) / 2;
  return {first, w - 1 - first};
}

}  // namespace gfx

using namespace gfx;

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return FALSE;
  const PenObject* pen = LookUpPen(context->pen);
  const BrushObject* brush = LookUpBrush(context->brush);
  EllipseBox box;
  if (!MakeEllipseBox(left, top, right, bottom, box)) return TRUE;
  if (pen->visible || brush->visible) AddDamage(*context, left, top, right, bottom);
  const Surface& s = context->target;
  WalkEllipse(
      box, s,
      [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
        if (pen->visible) FillSpan(s, y, x0, x1, pen->pixel);
      },
      [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
        if (brush->visible) FillSpan(s, y, x0, x1, brush->pixel);
      });
  return TRUE;
}
