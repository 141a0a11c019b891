// SPDX-License-Identifier: MIT
#include "scene/ear_geometry.h"

#include <cmath>

namespace {

// The ear-local samples depend on nothing that a call passes, so they are
// computed once; each call only turns, shifts and floors them.
struct EarLocalPoints {
  double x[EAR_BUFFER_CAPACITY];
  double y[EAR_BUFFER_CAPACITY];
  int count;
};

EarLocalPoints ComputeEarLocalPoints(void) {
  EarLocalPoints local = {};
  // t is a running sum, rounded at every addition: do not recompute it from
  // the index (0.001 * 6280 == 6.28 exactly would add a 6281st sample).
  for (double t = 0.0; t <= 6.28; t = t + 0.001) {
    if (local.count == EAR_BUFFER_CAPACITY) break;
    double c = std::cos(t);
    double s = std::sin(t);
    double d = 3600.0 * (c * c) + 400.0 * (s * s);
    double r = std::sqrt(1200.0 / d);
    local.x[local.count] = 40.0 * r * c;
    local.y[local.count] = 40.0 * r * s;
    local.count = local.count + 1;
  }
  return local;
}

// Made during static initialisation, so that no frame pays for it. Nothing
// computes an outline before main.
const EarLocalPoints earLocal = ComputeEarLocalPoints();

// floor, never rounding to nearest, for any v within the range of LONG; the
// same value as std::floor without its slower out-of-range path.
inline LONG FloorToLong(double v) {
  LONG truncated = (LONG)v;
  return truncated - ((double)truncated > v ? 1 : 0);
}

// The turn and the shift of one call.
struct Placement {
  double cosAngle;
  double sinAngle;
  double centreX;
  double shiftY;
};

// X = (cos x - sin y) + centreX, Y = ((cos y + sin x) + 135) + shiftY, the
// sums formed in exactly this order, for samples 0..count-1, floored. Where
// every value is known to be at least 0, truncation is the floor: one
// conversion, which the compiler can also do for several samples at once.
template <bool kNonNegative>
void PlaceSamples(const Placement& p, POINT* vertices, int count) {
  for (int i = 0; i < count; i++) {
    const double x = earLocal.x[i];
    const double y = earLocal.y[i];
    const double screenX = (p.cosAngle * x - p.sinAngle * y) + p.centreX;
    const double screenY = ((p.cosAngle * y + p.sinAngle * x) + 135.0) + p.shiftY;
    vertices[i].x = kNonNegative ? (LONG)screenX : FloorToLong(screenX);
    vertices[i].y = kNonNegative ? (LONG)screenY : FloorToLong(screenY);
  }
}

// No local point is farther than 40 * sqrt(3) (69.3) from the centre, so a
// turned one moves the centre by less than |x| + |y| < 93 on either axis.
// With the centre at least this far from 0 (and far from the top of LONG's
// range) every placed value is positive.
const double kNonNegativeMargin = 100.0;
const double kLongMargin = 1073741824.0;  // 2^30

}  // namespace

int ComputeEarOutline(double angle, INT step, INT side, POINT* vertices, int capacity) {
  if (side != 0 && side != 1) return 0;
  INT cx = side == 0 ? 355 + 4 * step : 285 - 4 * step;
  const Placement p = {std::cos(angle), std::sin(angle), (double)cx, (double)(4 * step)};
  const int count = earLocal.count < capacity ? earLocal.count : capacity;
  const double centreY = 135.0 + p.shiftY;
  const bool nonNegative = p.centreX >= kNonNegativeMargin && centreY >= kNonNegativeMargin &&
                           p.centreX <= kLongMargin && centreY <= kLongMargin;
  // The whole outline with a count fixed at compile time (a multiple of 8):
  // the compiler then places several samples per instruction, with no loop
  // for the rest, which halves the ear's cost.
  if (nonNegative && count == EAR_SAMPLES) {
    PlaceSamples<true>(p, vertices, EAR_SAMPLES);
  } else if (nonNegative) {
    PlaceSamples<true>(p, vertices, count);
  } else {
    PlaceSamples<false>(p, vertices, count);
  }
  return count;
}

HRGN CreateEarRegion(const POINT* outline, int sampleCount) {
  return CreatePolygonRgn(outline, sampleCount - 1, WINDING);
}
