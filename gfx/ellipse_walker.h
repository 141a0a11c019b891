// SPDX-License-Identifier: MIT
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

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx/clip.h"

namespace gfx {

// A box of `width` x `height` pixels (both > 0) at (left, top).
struct EllipseBox {
  std::int64_t left, top, width, height;
};

// Which columns each row of a box's ellipse covers. By the left-right
// symmetry a row is told by its first covered column alone: row v covers
// columns First(v) .. width - 1 - First(v) of the box.
class EllipseRows {
 public:
  explicit EllipseRows(const EllipseBox& box)
      : h_(box.height),
        middleFirst_((box.height - 1) / 2),
        middleLast_(box.height / 2),
        widthLessOne_(box.width - 1),
        width_(static_cast<double>(box.width)),
        height_(static_cast<double>(box.height)),
        widthLessOneAsDouble_(static_cast<double>(box.width - 1)) {}

  // Worked in doubled units, so pixel centres and the box's centre are
  // integers: centre of row v is 2v + 1, the ellipse's centre is at H.
  std::int64_t First(std::int64_t v) const {
    if (v == middleFirst_ || v == middleLast_) return 0;
    const double dy = static_cast<double>(2 * v + 1 - h_) / height_;
    const double square = std::max(0.0, 1.0 - dy * dy);
    // Never negative, so sqrt needs no error path: say so, and it is one
    // instruction rather than a library call.
    if (!(square >= 0)) __builtin_unreachable();
    const double reach = width_ * std::sqrt(square);
    // The ceiling of x, |x| < 2^33: truncate, then step up past a fraction.
    const double x = (widthLessOneAsDouble_ - reach) / 2;
    std::int64_t first = static_cast<std::int64_t>(x);
    if (static_cast<double>(first) < x) ++first;
    first = std::max<std::int64_t>(first, 0);
    // Warning: the last column comes from the first by symmetry, never from
    // its own rounding, or the two halves may differ by a pixel.
    if (2 * first > widthLessOne_) first = widthLessOne_ / 2;
    return first;
  }

 private:
  std::int64_t h_, middleFirst_, middleLast_, widthLessOne_;
  double width_, height_, widthLessOneAsDouble_;
};

// The one walk of an ellipse's rows: top-half rows lo .. hi-1 of the box,
// each with its mirror, where they lie in rows [visibleFirst, visibleEnd)
// of the box, handed to `rows` as WalkEllipse describes. A window of the
// row above, the row and the row below slides down the top half. Takes its
// state by value, so that it stays in registers while the rows are drawn.
template <typename Rows>
void WalkEllipseRows(const EllipseBox box, const std::int64_t visibleFirst,
                     const std::int64_t visibleEnd, const std::int64_t lo, const std::int64_t hi,
                     Rows rows) {
  const EllipseRows shape(box);
  const std::int64_t left = box.left;
  const std::int64_t right = box.left + box.width;
  const std::int64_t w = box.width;
  const std::int64_t lastRow = box.height - 1;
  auto visible = [=](std::int64_t v) { return v >= visibleFirst && v < visibleEnd; };
  std::int64_t above = lo > 0 ? shape.First(lo - 1) : 0;
  std::int64_t here = shape.First(lo);
  for (std::int64_t v = lo; v < hi; ++v) {
    const std::int64_t below = v < lastRow ? shape.First(v + 1) : 0;
    const std::int64_t x0 = left + here;
    const std::int64_t x1 = right - here;
    // The inside of a row: covered, and so are the pixels above and below;
    // the first and last rows are all outline.
    const std::int64_t inner = std::max({here + 1, above, below});
    std::int64_t inside0 = x1, inside1 = x1;
    if (v != 0 && 2 * inner <= w - 1) {
      inside0 = left + inner;
      inside1 = right - inner;
    }
    const std::int64_t mirror = lastRow - v;
    const bool own = visible(v);
    const bool other = mirror != v && visible(mirror);
    if (own || other) {
      rows(own ? box.top + v : box.top + mirror, own && other ? box.top + mirror : -1, x0, inside0,
           inside1, x1);
    }
    above = here;
    here = below;
  }
}

// The runs of every top-half row v of a box's ellipse: the row covers
// columns first[v] .. width - 1 - first[v] of the box, and its inside starts
// at column inner[v] (and ends at width - 1 - inner[v]); inner[v] < 0 when
// the row is all outline.
struct HalfRuns {
  static constexpr std::int64_t kMaxRows = 128;  // boxes up to 256 rows tall
  std::int32_t first[kMaxRows];
  std::int32_t inner[kMaxRows];
};

// The runs of a box whose top half has at most HalfRuns::kMaxRows rows (and
// whose width fits 32 bits), or null. Worked out on first use and kept, for
// the last few shapes (width and height) drawn: a program draws the same few
// figures again every frame.
const HalfRuns* RunsOf(const EllipseBox& box);

// WalkEllipseRows over all of the top half, from kept runs.
template <typename Rows>
void WalkEllipseKept(const EllipseBox box, const HalfRuns& runs, Rows rows) {
  const std::int64_t left = box.left;
  const std::int64_t right = box.left + box.width;
  const std::int64_t half = (box.height + 1) / 2;
  const std::int64_t bottom = box.top + box.height - 1;
  for (std::int64_t v = 0; v < half; ++v) {
    const std::int64_t here = runs.first[v];
    const std::int64_t inner = runs.inner[v];
    const std::int64_t x1 = right - here;
    const std::int64_t y = box.top + v;
    const std::int64_t mirror = bottom - v;
    if (inner < 0) {
      rows(y, mirror != y ? mirror : -1, left + here, x1, x1, x1);
    } else {
      rows(y, mirror != y ? mirror : -1, left + here, left + inner, right - inner, x1);
    }
  }
}

// Calls rows(y, y2, x0, inside0, inside1, x1) for the rows of the box that
// lie in the clip's rows, one row or two at a time (row y, and row y2 unless
// y2 < 0), in no particular order: the row covers the absolute half-open
// columns [x0, x1), of which [inside0, inside1) is inside and the rest,
// [x0, inside0) and [inside1, x1), outline. A row that is all outline has
// inside0 == inside1 == x1. Columns are not cut to the clip's.
//
// Each run is worked out once for a row of the top half and its mirror row
// in the bottom half, which the up-down symmetry makes equal (the mirror's
// neighbours above and below are the row's below and above), and the two
// are handed over together. A box wholly in the clip reads the runs kept
// for its shape where there are any; every other box is walked.
template <typename Rows>
void WalkEllipse(const EllipseBox& box, const Box& clip, Rows&& rows) {
  const std::int64_t h = box.height;
  // Rows of the box in the clip, and the top half: rows 0 .. half-1, with
  // the middle row of an odd box.
  const std::int64_t visibleFirst = std::max<std::int64_t>(clip.top - box.top, 0);
  const std::int64_t visibleEnd = std::min(clip.bottom - box.top, h);
  if (visibleFirst >= visibleEnd) return;
  const std::int64_t half = (h + 1) / 2;
  if (visibleFirst == 0 && visibleEnd == h) {
    if (const HalfRuns* runs = RunsOf(box)) {
      WalkEllipseKept(box, *runs, rows);
    } else {
      WalkEllipseRows(box, 0, h, 0, half, rows);
    }
    return;
  }
  // The top-half rows that are visible themselves, and those whose mirror
  // is. When both are there, the visible rows hold the middle of the box and
  // the two ranges meet: one range from the lower start to the higher end.
  const std::int64_t ownFirst = visibleFirst, ownEnd = std::min(visibleEnd, half);
  const std::int64_t mirrorFirst = std::max<std::int64_t>(h - visibleEnd, 0);
  const std::int64_t mirrorEnd = std::min(h - visibleFirst, half);
  std::int64_t lo = half, hi = 0;
  if (ownFirst < ownEnd) lo = ownFirst, hi = ownEnd;
  if (mirrorFirst < mirrorEnd) lo = std::min(lo, mirrorFirst), hi = std::max(hi, mirrorEnd);
  WalkEllipseRows(box, visibleFirst, visibleEnd, lo, hi, rows);
}

// The box (left, top, right, bottom), or false when it is empty.
bool MakeEllipseBox(int left, int top, int right, int bottom, EllipseBox& box);

}  // namespace gfx
