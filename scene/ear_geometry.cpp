#include "scene/ear_geometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The ear-local samples depend on nothing that a call passes, so they are
// computed once; each call only turns, shifts and floors them.
double earLocalX[EAR_BUFFER_CAPACITY];
double earLocalY[EAR_BUFFER_CAPACITY];
int earLocalCount = 0;

// Each call's turned and shifted samples before their floor: x in the even
// entries, y in the odd ones. Kept apart from the floors so that both passes
// are straight loops of EAR_SAMPLES steps that the compiler vectorises. Not
// reentrant: one outline at a time.
double earPlaced[2 * EAR_SAMPLES];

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

// The same floor as FloorToLong, as a double and without a branch, so that a
// loop of it vectorises: truncation is one too high exactly when the
// fraction v - truncated (always exact) is negative. Adding 0.0 first turns
// -0.0 into +0.0, whose floor is 0, not -1.
inline double FloorOfLongRange(double v) {
  double unsignedZero = v + 0.0;
  double truncated = (double)(LONG)unsignedZero;
  double fraction = unsignedZero - truncated;
  std::uint64_t fractionBits;
  std::memcpy(&fractionBits, &fraction, sizeof fractionBits);
  // 1.0 when the fraction's sign bit is set, else 0.0.
  std::uint64_t oneBits = (0 - (fractionBits >> 63)) & 0x3FF0000000000000u;
  double one;
  std::memcpy(&one, &oneBits, sizeof one);
  return truncated - one;
}

void EnsureEarLocalPoints(void) {
  static const bool computed = ComputeEarLocalPoints();
  (void)computed;
}

// X = (cos * x - sin * y) + centreX, Y = ((cos * y + sin * x) + 135) + shiftY,
// the sums formed in exactly this order.
inline void PlaceSample(int i, double cosAngle, double sinAngle, double centreX, double shiftY,
                        double* placed) {
  double x = earLocalX[i];
  double y = earLocalY[i];
  placed[0] = (cosAngle * x - sinAngle * y) + centreX;
  placed[1] = ((cosAngle * y + sinAngle * x) + 135.0) + shiftY;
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
  if (count != EAR_SAMPLES) {
    for (int i = 0; i < count; i++) {
      double placed[2];
      PlaceSample(i, cosAngle, sinAngle, centreX, shiftY, placed);
      vertices[i].x = FloorToLong(placed[0]);
      vertices[i].y = FloorToLong(placed[1]);
    }
    return count;
  }
  for (int i = 0; i < EAR_SAMPLES; i++) {
    PlaceSample(i, cosAngle, sinAngle, centreX, shiftY, earPlaced + 2 * i);
  }
  for (int i = 0; i < 2 * EAR_SAMPLES; i++) earPlaced[i] = FloorOfLongRange(earPlaced[i]);
  // Whole numbers now: the conversion is exact.
  for (int i = 0; i < EAR_SAMPLES; i++) {
    vertices[i].x = (LONG)earPlaced[2 * i];
    vertices[i].y = (LONG)earPlaced[2 * i + 1];
  }
  return count;
}

HRGN CreateEarRegion(const POINT* outline, int sampleCount) {
  return CreatePolygonRgn(outline, sampleCount - 1, WINDING);
}
