// SPDX-License-Identifier: MIT
// Arc: part of the ellipse walker's outline, chosen by angle.
#include "gfx/damage.h"
#include "gfx/ellipse_walker.h"

namespace gfx {
namespace {

// Exact integers wide enough for the crosses of any two directions.
__extension__ typedef __int128 Wide;

// A direction from the box's centre, in doubled units with y pointing up
// (so that counter-clockwise on screen is counter-clockwise here too).
// Always worked in exact integers: 64-bit ones when every component is
// small enough (see kExactBound) that no cross of two overflows, else
// 128-bit ones.
template <typename T>
struct Direction {
  T x, y;
};

template <typename T>
T Cross(Direction<T> a, Direction<T> b) {
  return a.x * b.y - a.y * b.x;
}
template <typename T>
T Dot(Direction<T> a, Direction<T> b) {
  return a.x * b.x + a.y * b.y;
}

// Doubled coordinates relative to the centre of the box's ellipse, which
// lies halfway between the pixel points of its first and last columns and
// rows: column x is at 2x - cx, row y at cy - 2y.
struct Centre {
  std::int64_t cx, cy;
  explicit Centre(const EllipseBox& box)
      : cx(2 * box.left + box.width - 1), cy(2 * box.top + box.height - 1) {}
};

template <typename T>
Direction<T> FromCentre(const Centre& c, std::int64_t twiceX, std::int64_t twiceY) {
  const Direction<T> d{static_cast<T>(twiceX - c.cx), static_cast<T>(c.cy - twiceY)};
  // A point at the centre names no ray; take the one along +x.
  return d.x == 0 && d.y == 0 ? Direction<T>{1, 0} : d;
}

// The sweep counter-clockwise from `start` to `end`, both rays included.
// Equal directions sweep the whole turn. How the two half-plane tests,
// Cross(start, p) >= 0 and Cross(p, end) >= 0, combine depends only on the
// rays, so it is settled once, as three flags.
template <typename T>
struct Sweep {
  Sweep(Direction<T> start, Direction<T> end) {
    const T turn = Cross(start, end);
    whole = turn == 0 && Dot(start, end) > 0;
    // Less than a half turn needs both tests; more needs either; a half
    // turn is the left side of start.
    startAlone = !whole && turn <= 0;
    endAlone = !whole && turn < 0;
  }
  bool Decide(bool fromStart, bool toEnd) const {
    return whole || (fromStart && (toEnd || startAlone)) || (endAlone && toEnd);
  }
  bool whole;       // every direction is in
  bool startAlone;  // Cross(start, p) >= 0 alone puts p in
  bool endAlone;    // Cross(p, end) >= 0 alone puts p in
};

// Below this, products of two components and their differences fit in 64
// bits with room to spare.
constexpr std::int64_t kExactBound = std::int64_t{1} << 26;

bool Small(std::int64_t v) {
  return v > -kExactBound && v < kExactBound;
}

// Draws the outline pixels of the box's ellipse, in `clip`, whose
// directions lie in the sweep, with the crosses in integers of type T.
// Both crosses are linear in the column (a column further on adds 2 to the
// direction's x), so they are stepped along each run, and a run whose ends
// agree is in or out as a whole.
template <typename T>
void DrawArc(const EllipseBox& box, const Box& clip, const Surface& s, const Direction<T> start,
             const Direction<T> end, const std::uint32_t pixel) {
  using I = std::int64_t;
  const Centre centre(box);
  const Sweep<T> sweep(start, end);
  // The pixel at the box's centre (when the box's width and height are odd)
  // names no ray and takes the one along +x.
  const bool centreIn =
      sweep.Decide(Cross(start, Direction<T>{1, 0}) >= 0, Cross(Direction<T>{1, 0}, end) >= 0);
  const I centreColumn = centre.cx / 2;
  const I stride = s.stride;
  std::uint32_t* const pixels = s.pixels;
  const T columnFromStart = -2 * start.y, columnToEnd = 2 * end.y;
  WalkEllipse(
      box, clip, [=](I y, I y2, I x0, I inside0, I inside1, I x1) __attribute__((always_inline)) {
        // The outline runs of the row (or two rows), cut to the clip.
        const I firstEnd = std::min(inside0, clip.right), secondEnd = std::min(x1, clip.right);
        const I runs[2][2] = {{std::max(x0, clip.left), firstEnd},
                              {std::max(inside1, clip.left), secondEnd}};
        const I rows[2] = {y, y2};
        for (int r = 0; r < 2 && rows[r] >= 0; ++r) {
          std::uint32_t* const line = pixels + rows[r] * stride;
          const T dirY = static_cast<T>(centre.cy - 2 * rows[r]);
          const T dirXAt0 = static_cast<T>(-centre.cx);
          // Both crosses for column 0, whose direction's x is -cx.
          const T fromStartAt0 = start.x * dirY - start.y * dirXAt0;
          const T toEndAt0 = dirXAt0 * end.y - dirY * end.x;
          const I special = dirY == 0 && (centre.cx & 1) == 0 ? centreColumn : -1;
          for (const auto& run : runs) {
            const I a = run[0], b = run[1];
            if (a >= b) continue;
            T fromStart = fromStartAt0 + columnFromStart * a;
            T toEnd = toEndAt0 + columnToEnd * a;
            // Each cross is linear along the run, so when neither changes sign
            // between its ends the whole run is in or out.
            const T fromStartLast = fromStart + columnFromStart * (b - 1 - a);
            const T toEndLast = toEnd + columnToEnd * (b - 1 - a);
            if ((fromStart >= 0) == (fromStartLast >= 0) && (toEnd >= 0) == (toEndLast >= 0) &&
                (special < a || special >= b)) {
              if (sweep.Decide(fromStart >= 0, toEnd >= 0)) std::fill(line + a, line + b, pixel);
              continue;
            }
            for (I x = a; x < b; ++x) {
              bool in = sweep.Decide(fromStart >= 0, toEnd >= 0);
              if (x == special) in = centreIn;
              if (in) line[x] = pixel;
              fromStart += columnFromStart;
              toEnd += columnToEnd;
            }
          }
        }
      });
}

}  // namespace
}  // namespace gfx

using namespace gfx;

// Pixel rule: an outline pixel of the box's ellipse (see the walker) is
// drawn when the direction from the box's centre to the pixel's centre lies
// in the sweep; a pixel centred exactly on the start or end ray is drawn,
// so the final pixel is included. Exact for any coordinates.
BOOL WINAPI Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return FALSE;
  const PenObject* pen = LookUpPen(context->pen);
  EllipseBox box;
  if (!MakeEllipseBox(left, top, right, bottom, box) || !pen->visible) return TRUE;
  const Box clip = ClipToSurface({left, top, right, bottom}, context->target);
  if (clip.Empty()) return TRUE;
  AddDamage(*context, clip);
  const Centre centre(box);
  const std::int64_t twice[4] = {2 * std::int64_t{xStart}, 2 * std::int64_t{yStart},
                                 2 * std::int64_t{xEnd}, 2 * std::int64_t{yEnd}};
  // Directions to pixel centres inside the box are at most its width and
  // height in size.
  const bool exact = Small(box.width) && Small(box.height) && Small(twice[0] - centre.cx) &&
                     Small(centre.cy - twice[1]) && Small(twice[2] - centre.cx) &&
                     Small(centre.cy - twice[3]);
  if (exact) {
    DrawArc(box, clip, context->target, FromCentre<std::int64_t>(centre, twice[0], twice[1]),
            FromCentre<std::int64_t>(centre, twice[2], twice[3]), pen->pixel);
  } else {
    DrawArc(box, clip, context->target, FromCentre<Wide>(centre, twice[0], twice[1]),
            FromCentre<Wide>(centre, twice[2], twice[3]), pen->pixel);
  }
  return TRUE;
}
