#include "scene/ear_geometry.h"

#include <cmath>

namespace {

// The ear-local samples depend on nothing that a call passes, so they are
// computed once; each call only turns, shifts and floors them.
double earLocalX[EAR_BUFFER_CAPACITY];
double earLocalY[EAR_BUFFER_CAPACITY];
int earLocalCount = 0;

bool ComputeEarLocalPoints(void) {
  // t is a running sum, rounded at every addition: do not recompute it from
  // the index (0.001 * 6280 == 6.28 exactly would add a 6281st sample).
  for (double t = 0.0; t <= 6.28; t = t + 0.001) {
    if (earLocalCount == EAR_BUFFER_CAPACITY) break;
    double c = std::cos(t);
    double s = std::sin(t);
    double d = 3600.0 * (c * c) + 400.0 * (s * s);
    double r = std::sqrt(1200.0 / d);
    earLocalX[earLocalCount] = 40.0 * r * c;
    earLocalY[earLocalCount] = 40.0 * r * s;
    earLocalCount = earLocalCount + 1;
  }
  return true;
}

// floor, never rounding to nearest, for any v within the range of LONG; the
// same value as std::floor without its slower out-of-range path.
inline LONG FloorToLong(double v) {
  LONG truncated = (LONG)v;
  return truncated - ((double)truncated > v ? 1 : 0);
}

void EnsureEarLocalPoints(void) {
  static const bool computed = ComputeEarLocalPoints();
  (void)computed;
}

}  // namespace

int ComputeEarOutline(double angle, INT step, INT side, POINT* vertices, int capacity) {
  if (side != 0 && side != 1) return 0;
  EnsureEarLocalPoints();
  INT cx = side == 0 ? 355 + 4 * step : 285 - 4 * step;
  double centreX = (double)cx;
  double shiftY = (double)(4 * step);
  double cosAngle = std::cos(angle);
  double sinAngle = std::sin(angle);
  int count = earLocalCount < capacity ? earLocalCount : capacity;
  for (int i = 0; i < count; i++) {
    double x = earLocalX[i];
    double y = earLocalY[i];
    // The sums are formed in exactly this order.
    vertices[i].x = FloorToLong((cosAngle * x - sinAngle * y) + centreX);
    vertices[i].y = FloorToLong(((cosAngle * y + sinAngle * x) + 135.0) + shiftY);
  }
  return count;
}

HRGN CreateEarRegion(const POINT* outline, int sampleCount) {
  return CreatePolygonRgn(outline, sampleCount - 1, WINDING);
}
