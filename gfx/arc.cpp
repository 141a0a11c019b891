// Arc: part of the ellipse walker's outline, chosen by angle.
#include "gfx/ellipse_walker.h"

namespace gfx {
namespace {

// A direction from the box's centre, in doubled units with y pointing up
// (so that counter-clockwise on screen is counter-clockwise here too).
struct Direction {
  double x, y;
};

double Cross(Direction a, Direction b) {
  return a.x * b.y - a.y * b.x;
}
double Dot(Direction a, Direction b) {
  return a.x * b.x + a.y * b.y;
}

Direction FromCentre(const EllipseBox& box, std::int64_t twiceX, std::int64_t twiceY) {
  const Direction d{static_cast<double>(twiceX - (2 * box.left + box.width)),
                    static_cast<double>((2 * box.top + box.height) - twiceY)};
  // A point at the centre names no ray; take the one along +x.
  return d.x == 0 && d.y == 0 ? Direction{1, 0} : d;
}

// The sweep counter-clockwise from `start` to `end`, both rays included.
// Equal directions sweep the whole turn.
struct Sweep {
  Direction start, end;
  bool Contains(Direction p) const {
    const double turn = Cross(start, end);
    if (turn == 0 && Dot(start, end) > 0) return true;
    if (turn > 0) return Cross(start, p) >= 0 && Cross(p, end) >= 0;
    if (turn < 0) return Cross(start, p) >= 0 || Cross(p, end) >= 0;
    return Cross(start, p) >= 0;  // a half turn: the left side of start
  }
};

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
  AddDamage(*context, left, top, right, bottom);
  const Sweep sweep{FromCentre(box, 2 * std::int64_t{xStart}, 2 * std::int64_t{yStart}),
                    FromCentre(box, 2 * std::int64_t{xEnd}, 2 * std::int64_t{yEnd})};
  const Surface& s = context->target;
  WalkEllipse(
      box, s,
      [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
        for (std::int64_t x = std::max<std::int64_t>(x0, 0);
             x < std::min<std::int64_t>(x1, s.width); ++x) {
          if (sweep.Contains(FromCentre(box, 2 * x + 1, 2 * y + 1))) PlotPixel(s, x, y, pen->pixel);
        }
      },
      [](std::int64_t, std::int64_t, std::int64_t) {});
  return TRUE;
}
