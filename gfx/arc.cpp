// Arc: part of the ellipse walker's outline, chosen by angle.
#include "gfx/damage.h"
#include "gfx/ellipse_walker.h"

namespace gfx {
namespace {

// A direction from the box's centre, in doubled units with y pointing up
// (so that counter-clockwise on screen is counter-clockwise here too).
// Worked in doubles in general; in 64-bit integers when every component is
// small enough (see kExactBound) that the doubles would be exact too, which
// gives the same answers for less.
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

// Doubled coordinates relative to the box's centre: column x's centre is
// 2x + 1 - cx, row y's is cy - (2y + 1).
struct Centre {
  std::int64_t cx, cy;
  explicit Centre(const EllipseBox& box)
      : cx(2 * box.left + box.width), cy(2 * box.top + box.height) {}
};

template <typename T>
Direction<T> FromCentre(const Centre& c, std::int64_t twiceX, std::int64_t twiceY) {
  const Direction<T> d{static_cast<T>(twiceX - c.cx), static_cast<T>(c.cy - twiceY)};
  // A point at the centre names no ray; take the one along +x.
  return d.x == 0 && d.y == 0 ? Direction<T>{1, 0} : d;
}

// The sweep counter-clockwise from `start` to `end`, both rays included.
// Equal directions sweep the whole turn. How the two half-plane tests
// combine depends only on the rays, so it is settled once.
template <typename T>
class Sweep {
 public:
  Sweep(Direction<T> start, Direction<T> end) : start_(start), end_(end) {
    const T turn = Cross(start, end);
    if (turn == 0 && Dot(start, end) > 0) {
      mode_ = Mode::Whole;
    } else if (turn > 0) {
      mode_ = Mode::Both;
    } else if (turn < 0) {
      mode_ = Mode::Either;
    } else {
      mode_ = Mode::Half;  // a half turn: the left side of start
    }
  }
  bool Contains(Direction<T> p) const { return Decide(Cross(start_, p), Cross(p, end_)); }
  // The same, from Cross(start, p) and Cross(p, end).
  bool Decide(T fromStart, T toEnd) const {
    switch (mode_) {
      case Mode::Whole:
        return true;
      case Mode::Both:
        return fromStart >= 0 && toEnd >= 0;
      case Mode::Either:
        return fromStart >= 0 || toEnd >= 0;
      case Mode::Half:
        break;
    }
    return fromStart >= 0;
  }
  Direction<T> start() const { return start_; }
  Direction<T> end() const { return end_; }

 private:
  enum class Mode { Whole, Both, Either, Half };
  Direction<T> start_, end_;
  Mode mode_ = Mode::Half;
};

// Below this, products of two components and their differences are exact
// in a double, so integer arithmetic decides every test the same way.
constexpr std::int64_t kExactBound = std::int64_t{1} << 26;

bool Small(std::int64_t v) {
  return v > -kExactBound && v < kExactBound;
}

template <typename T>
void DrawArc(const EllipseBox& box, const Box& clip, const Surface& s, Direction<T> start,
             Direction<T> end, std::uint32_t pixel) {
  const Centre centre(box);
  const Sweep<T> sweep(start, end);
  auto plot = [&](std::uint32_t* line, std::int64_t twiceY, std::int64_t x0, std::int64_t x1) {
    x0 = std::max(x0, clip.left);
    x1 = std::min(x1, clip.right);
    for (std::int64_t x = x0; x < x1; ++x) {
      if (sweep.Contains(FromCentre<T>(centre, 2 * x + 1, twiceY))) line[x] = pixel;
    }
  };
  auto drawRow = [&](std::int64_t y, std::int64_t x0, std::int64_t inside0, std::int64_t inside1,
                     std::int64_t x1) {
    std::uint32_t* line = s.pixels + y * s.stride;
    plot(line, 2 * y + 1, x0, inside0);
    plot(line, 2 * y + 1, inside1, x1);
  };
  WalkEllipse(box, clip,
              [&](std::int64_t y, std::int64_t y2, std::int64_t x0, std::int64_t inside0,
                  std::int64_t inside1, std::int64_t x1) {
                drawRow(y, x0, inside0, inside1, x1);
                if (y2 >= 0) drawRow(y2, x0, inside0, inside1, x1);
              });
}

// DrawArc in exact integers, with the tests stepped along each run: both
// crosses are linear in the column (a column further on adds 2 to the
// direction's x), and which of them must hold is settled once per arc.
void DrawExactArc(const EllipseBox& box, const Box& clip, const Surface& s,
                  const Direction<std::int64_t> start, const Direction<std::int64_t> end,
                  const std::uint32_t pixel) {
  using I = std::int64_t;
  const Centre centre(box);
  const Sweep<I> sweep(start, end);
  // Decide(a, b) = whole | (a & (b | half)) | (either & b): the four kinds
  // of sweep as three flags.
  const bool whole = sweep.Decide(-1, -1);
  const bool half = !whole && sweep.Decide(0, -1);
  const bool either = !whole && sweep.Decide(-1, 0);
  // The pixel centred on the box's centre (when the box's width and height
  // are odd) names no ray and takes the one along +x.
  const bool centreIn = sweep.Contains({1, 0});
  const I centreColumn = (centre.cx - 1) / 2;
  const I stride = s.stride;
  std::uint32_t* const pixels = s.pixels;
  const I columnFromStart = -2 * start.y, columnToEnd = 2 * end.y;
  auto decide = [=](bool inStart, bool inEnd) {
    return whole || (inStart && (inEnd || half)) || (either && inEnd);
  };
  WalkEllipse(
      box, clip, [=](I y, I y2, I x0, I inside0, I inside1, I x1) __attribute__((always_inline)) {
        // The outline runs of the row (or two rows), cut to the clip.
        const I firstEnd = std::min(inside0, clip.right), secondEnd = std::min(x1, clip.right);
        const I runs[2][2] = {{std::max(x0, clip.left), firstEnd},
                              {std::max(inside1, clip.left), secondEnd}};
        const I rows[2] = {y, y2};
        for (int r = 0; r < 2 && rows[r] >= 0; ++r) {
          std::uint32_t* const line = pixels + rows[r] * stride;
          const I dirY = centre.cy - (2 * rows[r] + 1);
          // Both crosses for column 0, whose direction's x is 1 - cx.
          const I fromStartAt0 = start.x * dirY - start.y * (1 - centre.cx);
          const I toEndAt0 = (1 - centre.cx) * end.y - dirY * end.x;
          const I special = dirY == 0 && (centre.cx & 1) != 0 ? centreColumn : -1;
          for (const auto& run : runs) {
            const I a = run[0], b = run[1];
            if (a >= b) continue;
            I fromStart = fromStartAt0 + columnFromStart * a;
            I toEnd = toEndAt0 + columnToEnd * a;
            // Each cross is linear along the run, so when neither changes sign
            // between its ends the whole run is in or out.
            const I fromStartLast = fromStart + columnFromStart * (b - 1 - a);
            const I toEndLast = toEnd + columnToEnd * (b - 1 - a);
            if ((fromStart >= 0) == (fromStartLast >= 0) && (toEnd >= 0) == (toEndLast >= 0) &&
                (special < a || special >= b)) {
              if (decide(fromStart >= 0, toEnd >= 0)) std::fill(line + a, line + b, pixel);
              continue;
            }
            for (I x = a; x < b; ++x) {
              bool in = decide(fromStart >= 0, toEnd >= 0);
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
// so the final pixel is included. Exact for coordinates below 2^25.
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
    DrawExactArc(box, clip, context->target, FromCentre<std::int64_t>(centre, twice[0], twice[1]),
                 FromCentre<std::int64_t>(centre, twice[2], twice[3]), pen->pixel);
  } else {
    DrawArc(box, clip, context->target, FromCentre<double>(centre, twice[0], twice[1]),
            FromCentre<double>(centre, twice[2], twice[3]), pen->pixel);
  }
  return TRUE;
}
