// The one ellipse walker behind Ellipse and Arc.
//
// Pixel rule (the platform leaves the outline open): the ellipse of a box
// covers, in each row, the columns whose pixel centres lie inside or on the
// ellipse inscribed in the box; the box's middle row(s) and middle column(s)
// are always covered in full, so the figure touches all four sides of its
// box and no row or column of the box is left empty. Its outline is every
// covered pixel with a 4-neighbour that is not covered; the rest is its
// inside. The figure is symmetric about both axes of the box and never
// leaves it.
#pragma once

#include <cstdint>

#include "gfx/clip.h"

namespace gfx {

// A box of `width` x `height` pixels (both > 0) at (left, top).
struct EllipseBox {
  std::int64_t left, top, width, height;
};

// Columns first..last (inclusive, relative to the box) covered in row v.
struct ColumnRun {
  std::int64_t first, last;
};

ColumnRun CoveredColumns(const EllipseBox& box, std::int64_t v);

// Calls outline(y, left, right) and inside(y, left, right) with absolute
// half-open column runs, for the rows of the box that lie in `s`. Runs are
// not cut to the surface's columns.
template <typename Outline, typename Inside>
void WalkEllipse(const EllipseBox& box, const Surface& s, Outline&& outline, Inside&& inside) {
  const RowRange rows = ClipRows(s, box.top, box.top + box.height);
  for (std::int64_t y = rows.first; y < rows.end; ++y) {
    const std::int64_t v = y - box.top;
    const ColumnRun row = CoveredColumns(box, v);
    std::int64_t innerFirst = row.first + 1;
    std::int64_t innerLast = row.last - 1;
    if (v == 0 || v == box.height - 1) {
      innerFirst = row.last + 1;  // the first and last rows are all outline
    } else {
      const ColumnRun above = CoveredColumns(box, v - 1);
      const ColumnRun below = CoveredColumns(box, v + 1);
      innerFirst = std::max({innerFirst, above.first, below.first});
      innerLast = std::min({innerLast, above.last, below.last});
    }
    const std::int64_t x0 = box.left + row.first;
    const std::int64_t x1 = box.left + row.last + 1;
    if (innerFirst > innerLast) {
      outline(y, x0, x1);
      continue;
    }
    outline(y, x0, box.left + innerFirst);
    inside(y, box.left + innerFirst, box.left + innerLast + 1);
    outline(y, box.left + innerLast + 1, x1);
  }
}

// The box (left, top, right, bottom), or false when it is empty.
bool MakeEllipseBox(int left, int top, int right, int bottom, EllipseBox& box);

}  // namespace gfx
