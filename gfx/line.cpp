// SPDX-License-Identifier: MIT
// LineTo.
#include "gfx/clip.h"
#include "gfx/damage.h"

namespace gfx {
namespace {

__extension__ typedef __int128 Wide;

// A line seen along its major axis: `major` steps by `majorStep` (±1) for
// `length` pixels while `minor` follows the exact line.
struct MajorWalk {
  std::int64_t major, minor;  // the first pixel
  std::int64_t majorStep;
  std::int64_t length;     // |change along the major axis|
  std::int64_t minorRise;  // signed change along the minor axis, |minorRise| <= length
};

// The steps [first, end) whose major coordinate lies in [low, high).
struct StepRange {
  std::int64_t first, end;
};
StepRange VisibleSteps(const MajorWalk& w, std::int64_t low, std::int64_t high) {
  if (w.majorStep > 0)
    return {std::max<std::int64_t>(0, low - w.major), std::min(w.length, high - w.major)};
  return {std::max<std::int64_t>(0, w.major - high + 1), std::min(w.length, w.major - low + 1)};
}

// Columns or rows [low, high) of the clip box along one axis.
struct Span {
  std::int64_t low, high;
};

// Where the minor coordinate stands at step `first`: minor + offset, with
// the remainder that the walk steps on (see Walk).
struct MinorStart {
  std::int64_t offset, remainder;
};

MinorStart MinorAt(const MajorWalk& w, std::int64_t first) {
  const std::int64_t twiceLength = 2 * w.length;
  std::int64_t product;
  if (first == 0) return {0, -w.length};
  // Warning: rise * first can need 65 bits for extreme coordinates.
  if (__builtin_mul_overflow(2 * w.minorRise, first, &product) ||
      __builtin_sub_overflow(product, w.length, &product)) {
    const Wide numerator = Wide{2} * w.minorRise * first - w.length;
    Wide quotient = numerator / twiceLength;
    if (numerator % twiceLength != 0 && numerator > 0) ++quotient;
    return {static_cast<std::int64_t>(quotient),
            static_cast<std::int64_t>(numerator - quotient * twiceLength)};
  }
  std::int64_t quotient = product / twiceLength;
  if (product % twiceLength != 0 && product > 0) ++quotient;
  return {quotient, product - quotient * twiceLength};
}

// Pixel i sits at minor + round(minorRise * i / length), an exact half
// rounding down (towards the smaller coordinate): minor + ceil((2 rise i -
// length) / (2 length)). Kept as a quotient and a remainder in
// (-2 length, 0], stepped per pixel.
//
// Only the steps whose major coordinate lies in the clip's `majorSpan` are
// walked; the minor coordinate moves monotonically, so the pixels with it in
// `minorSpan` as well are one run of those steps, written through a
// pointer that moves by `majorStride` a step and `minorStride` a minor step,
// which ends where the minor coordinate leaves that span.
void Walk(const MajorWalk& w, Span majorSpan, Span minorSpan, std::uint32_t* pixels,
          std::int64_t majorStride, std::int64_t minorStride, std::uint32_t pixel) {
  const StepRange steps = VisibleSteps(w, majorSpan.low, majorSpan.high);
  if (steps.first >= steps.end) return;
  const std::int64_t twiceLength = 2 * w.length;
  const std::int64_t twiceRise = 2 * w.minorRise;
  const MinorStart start = MinorAt(w, steps.first);
  std::int64_t minor = w.minor + start.offset;
  std::int64_t remainder = start.remainder;
  std::int64_t i = steps.first;
  auto inside = [&] {
    return static_cast<std::uint64_t>(minor - minorSpan.low) <
           static_cast<std::uint64_t>(minorSpan.high - minorSpan.low);
  };
  auto step = [&] {
    remainder += twiceRise;
    if (remainder > 0) {
      ++minor;
      remainder -= twiceLength;
    } else if (remainder <= -twiceLength) {
      --minor;
      remainder += twiceLength;
    }
  };
  for (; i < steps.end && !inside(); ++i) step();
  if (i == steps.end) return;
  std::uint32_t* p = pixels + (w.major + i * w.majorStep) * majorStride + minor * minorStride;
  const std::int64_t majorDelta = w.majorStep * majorStride;
  const std::int64_t count = steps.end - i;  // pixels from here on, at most
  // The minor coordinate only ever moves one way: one loop for each.
  if (twiceRise >= 0) {
    std::int64_t room = minorSpan.high - minor;  // minor steps until it leaves
    for (std::int64_t n = count;;) {
      *p = pixel;
      if (--n == 0) return;
      p += majorDelta;  // the next step's major coordinate is visible
      remainder += twiceRise;
      if (remainder > 0) {
        remainder -= twiceLength;
        if (--room == 0) return;
        p += minorStride;
      }
    }
  }
  std::int64_t room = minor - minorSpan.low + 1;
  for (std::int64_t n = count;;) {
    *p = pixel;
    if (--n == 0) return;
    p += majorDelta;
    remainder += twiceRise;
    if (remainder <= -twiceLength) {
      remainder += twiceLength;
      if (--room == 0) return;
      p -= minorStride;
    }
  }
}

// Draws from (x0, y0) up to but not including (x1, y1), the pixels inside
// `clip`: one pixel per column when the line is wider than tall, else one
// per row.
void DrawLine(const Surface& s, const Box& clip, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, std::uint32_t pixel) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  if (ax == 0 && ay == 0) return;
  const Span columns{clip.left, clip.right}, rows{clip.top, clip.bottom};
  if (ax >= ay) {
    Walk({x0, y0, dx < 0 ? -1 : 1, ax, dy}, columns, rows, s.pixels, 1, s.stride, pixel);
  } else {
    Walk({y0, x0, dy < 0 ? -1 : 1, ay, dx}, rows, columns, s.pixels, s.stride, 1, pixel);
  }
}

}  // namespace
}  // namespace gfx

using namespace gfx;

BOOL WINAPI LineTo(HDC dc, int x, int y) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return FALSE;
  const PenObject* pen = LookUpPen(context->pen);
  if (pen->visible) {
    const POINT from = context->position;
    const Box clip = ClipToSurface(
        {std::min(from.x, x), std::min(from.y, y), std::int64_t{std::max(from.x, x)} + 1,
         std::int64_t{std::max(from.y, y)} + 1},
        context->target);
    if (!clip.Empty()) {
      AddDamage(*context, clip);
      DrawLine(context->target, clip, from.x, from.y, x, y, pen->pixel);
    }
  }
  context->position = {x, y};
  return TRUE;
}
