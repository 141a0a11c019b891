// SPDX-License-Identifier: MIT
// The one ellipse walker behind Ellipse and Arc.
//
// Pixel rule (the platform leaves the outline open): an integer coordinate
// names a pixel, so the ellipse of a box of w x h pixels is the one through
// the pixel points of its four sides: centre ((w - 1) / 2, (h - 1) / 2) from
// the box's corner, half-axes (w - 1) / 2 and (h - 1) / 2. Its outline is,
// for each column, the row nearest the curve in each half, kept where the
// curve is flatter than 45 degrees at that pixel, and for each row the
// column nearest the curve, kept where it is steeper; a point exactly
// halfway goes to the pixel nearer the centre. The slope is judged at the
// pixel itself (b^2 |dx| against a^2 |dy|), so around 45 degrees a pixel
// that both ways would leave out fills the corner of the step. The inside
// is every pixel of a row between its outline pixels. A box 1 or 2 pixels
// wide or high is all outline. The figure is symmetric about both axes of
// the box and never leaves it.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "gfx/clip.h"

namespace gfx {

// A box of `width` x `height` pixels (both > 0) at (left, top).
struct EllipseBox {
  std::int64_t left, top, width, height;
};

// Which columns each row of a box's ellipse covers. By the left-right
// symmetry a row is told by its left half alone: row v of the top half has
// outline at columns First .. InnerStart - 1 of the box (and their mirrors),
// its inside in between.
class EllipseRows {
 public:
  explicit EllipseRows(const EllipseBox& box)
      : w_(box.width),
        a2_(box.width - 1),
        b2_(box.height - 1),
        thin_(box.width <= 2 || box.height <= 2),
        exact_(box.width < kExactLimit && box.height < kExactLimit) {}

  // Row v's first outline column and the column after its left outline
  // run (v in the top half, the middle row of an odd box included). A row
  // whose run reaches the middle of the box is all outline.
  void Row(std::int64_t v, std::int64_t& first, std::int64_t& innerStart) const {
    if (thin_) {
      first = 0;
      innerStart = w_;
      return;
    }
    // Doubled distances from the centre, which make them integers: a
    // column's is P = a2 - 2u, a row's Q = b2 - 2v; P has a2's parity.
    const std::int64_t q = b2_ - 2 * v;
    std::int64_t pLow = INT64_MAX, pHigh = -1;  // the row's outline, by P
    // The column nearest the curve in this row, kept where the curve is
    // steep there: a2^2 Q <= b2^2 P.
    const std::int64_t p = NearestColumn(q);
    if (Le(a2_, a2_, q, b2_, b2_, p)) pLow = pHigh = p;
    // The columns whose nearest row is this one: the curve's height there
    // lies in (Q - 1, Q + 1], kept where it is flat at the pixel:
    // b2^2 P <= a2^2 Q.
    // In the two middle rows of an even box (Q = 1) a curve height of 0 is
    // halfway between them, and goes to both.
    const std::int64_t from = FirstNotAbove(q + 1);
    std::int64_t to = q == 1 ? a2_ : LastAbove(q - 1);
    const std::int64_t flat = MaxFlat(q);
    to = std::min(to, flat);
    if (from <= to) {
      pLow = std::min(pLow, from);
      pHigh = std::max(pHigh, to);
    }
    if (pHigh < 0) {
      // Cannot happen for a box of 3 or more each way; stay closed anyway.
      pLow = pHigh = p;
    }
    first = (a2_ - pHigh) / 2;
    innerStart = (a2_ - pLow) / 2 + 1;
  }

 private:
  __extension__ typedef __int128 Wide;
  // Below this, every product of four sizes fits 128 bits.
  static constexpr std::int64_t kExactLimit = std::int64_t{1} << 30;

  // x * y * z <= s * t * r, exactly for boxes under kExactLimit, else in
  // long double.
  bool Le(std::int64_t x, std::int64_t y, std::int64_t z, std::int64_t s, std::int64_t t,
          std::int64_t r) const {
    if (exact_) return Wide{x} * y * z <= Wide{s} * t * r;
    return static_cast<long double>(x) * y * z <= static_cast<long double>(s) * t * r;
  }
  // True when the curve's doubled height at column distance P exceeds t:
  // b2^2 (a2^2 - P^2) > t^2 a2^2 (always for t < 0).
  bool Above(std::int64_t p, std::int64_t t) const { return Exceeds(a2_, b2_, p, t); }
  // True when the curve's doubled width at row distance Q exceeds t.
  bool Wider(std::int64_t q, std::int64_t t) const { return Exceeds(b2_, a2_, q, t); }
  // The one test behind both, along the axis of doubled half-length `along`
  // with `across` the other: across^2 (along^2 - d^2) > t^2 along^2.
  bool Exceeds(std::int64_t along, std::int64_t across, std::int64_t d, std::int64_t t) const {
    if (t < 0) return true;
    if (exact_) {
      return Wide{across} * across * (Wide{along} * along - Wide{d} * d) >
             Wide{t} * t * along * along;
    }
    const long double a = along, b = across, dd = d, tt = t;
    return b * b * (a * a - dd * dd) > tt * tt * a * a;
  }
  // Rounds a column distance estimate to a2's parity, within 0 .. a2.
  std::int64_t OnGrid(double estimate) const {
    std::int64_t p = static_cast<std::int64_t>(estimate);
    if (((p ^ a2_) & 1) != 0) ++p;
    return std::clamp<std::int64_t>(p, a2_ & 1, a2_);
  }
  // The P of the column nearest the curve at row distance q, a tie to the
  // smaller P (nearer the centre).
  std::int64_t NearestColumn(std::int64_t q) const {
    const double b = static_cast<double>(b2_), qq = static_cast<double>(q);
    const double square = std::max(0.0, 1.0 - (qq / b) * (qq / b));
    if (!(square >= 0)) __builtin_unreachable();
    std::int64_t p = OnGrid(static_cast<double>(a2_) * std::sqrt(square));
    // Nearest: the curve's width X satisfies p - 1 < X <= p + 1.
    while (p + 2 <= a2_ && Wider(q, p + 1)) p += 2;
    while (p - 2 >= 0 && !Wider(q, p - 1)) p -= 2;
    return p;
  }
  // The smallest P whose curve height is at most t.
  std::int64_t FirstNotAbove(std::int64_t t) const {
    const double a = static_cast<double>(a2_), tt = static_cast<double>(t);
    const double square =
        std::max(0.0, 1.0 - (tt / static_cast<double>(b2_)) * (tt / static_cast<double>(b2_)));
    if (!(square >= 0)) __builtin_unreachable();
    std::int64_t p = OnGrid(a * std::sqrt(square));
    while (p - 2 >= 0 && !Above(p - 2, t)) p -= 2;
    while (p <= a2_ && Above(p, t)) p += 2;
    return p;
  }
  // The largest P whose curve height exceeds t (-1 if none).
  std::int64_t LastAbove(std::int64_t t) const {
    if (t < 0) return a2_;
    std::int64_t p = FirstNotAbove(t);
    return p - 2 >= 0 ? p - 2 : -1;
  }
  // The largest P with b2^2 P <= a2^2 q.
  std::int64_t MaxFlat(std::int64_t q) const {
    const double estimate = static_cast<double>(a2_) * static_cast<double>(a2_) *
                            static_cast<double>(q) /
                            (static_cast<double>(b2_) * static_cast<double>(b2_));
    if (estimate >= static_cast<double>(a2_)) return a2_;
    std::int64_t p = OnGrid(estimate);
    while (p + 2 <= a2_ && Le(b2_, b2_, p + 2, a2_, a2_, q)) p += 2;
    while (p >= 0 && !Le(b2_, b2_, p, a2_, a2_, q)) p -= 2;
    return p;
  }

  std::int64_t w_, a2_, b2_;
  bool thin_, exact_;
};

// The one walk of an ellipse's rows: top-half rows lo .. hi-1 of the box,
// each with its mirror, where they lie in rows [visibleFirst, visibleEnd)
// of the box, handed to `rows` as WalkEllipse describes. Takes its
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
  // A row's runs, the bottom half's from their mirrors in the top half.
  auto runs = [&](std::int64_t v, std::int64_t& first, std::int64_t& innerStart) {
    shape.Row(std::min(v, lastRow - v), first, innerStart);
  };
  // A window of the row above, the row and the row below slides down.
  std::int64_t aboveFirst = w, here, hereInner;
  if (lo > 0) runs(lo - 1, aboveFirst, hereInner);
  runs(lo, here, hereInner);
  for (std::int64_t v = lo; v < hi; ++v) {
    std::int64_t below = w, belowInner = w;
    if (v < lastRow) runs(v + 1, below, belowInner);
    const std::int64_t first = here;
    // The inside lies between the row's outline runs, and under and over
    // pixels of the figure: where a step of the outline leaves a pixel
    // with no figure above or below it, that pixel is outline too. The
    // first and last rows are all outline.
    const std::int64_t innerStart = v == 0 ? w : std::max({hereInner, aboveFirst, below});
    const std::int64_t x0 = left + first;
    const std::int64_t x1 = right - first;
    std::int64_t inside0 = x1, inside1 = x1;
    if (2 * innerStart < w) {
      inside0 = left + innerStart;
      inside1 = right - innerStart;
    }
    const std::int64_t mirror = lastRow - v;
    const bool own = visible(v);
    const bool other = mirror != v && visible(mirror);
    if (own || other) {
      rows(own ? box.top + v : box.top + mirror, own && other ? box.top + mirror : -1, x0, inside0,
           inside1, x1);
    }
    aboveFirst = here;
    here = below;
    hereInner = belowInner;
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
