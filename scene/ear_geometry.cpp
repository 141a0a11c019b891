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

}  // namespace

int ComputeEarOutline(double angle, INT step, INT side, POINT* vertices, int capacity) {
  if (side != 0 && side != 1) return 0;
  INT cx = side == 0 ? 355 + 4 * step : 285 - 4 * step;
  const double cosAngle = std::cos(angle);
  const double sinAngle = std::sin(angle);
  const double centreX = (double)cx;
  const double shiftY = (double)(4 * step);
  const int count = earLocal.count < capacity ? earLocal.count : capacity;
  // The sums are formed in exactly this order: X = (cos x - sin y) + cx,
  // Y = ((cos y + sin x) + 135) + 4 step.
  for (int i = 0; i < count; i++) {
    const double x = earLocal.x[i];
    const double y = earLocal.y[i];
    vertices[i].x = FloorToLong((cosAngle * x - sinAngle * y) + centreX);
    vertices[i].y = FloorToLong(((cosAngle * y + sinAngle * x) + 135.0) + shiftY);
  }
  return count;
}

HRGN CreateEarRegion(const POINT* outline, int sampleCount) {
  return CreatePolygonRgn(outline, sampleCount - 1, WINDING);
}
