// SPDX-License-Identifier: MIT
#include "scene/ear_geometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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

// Two samples at a time, in the compiler's portable vector types (two
// doubles per SSE2 register on x86). Each lane does exactly the scalar
// double operations, so the bits are those of the scalar code.
//
// Warning: vector_size, __builtin_convertvector and __builtin_shufflevector
// are GCC and Clang extensions, not standard C++ (GCC has the last since
// version 12). Every toolchain this program is built with has them (GCC or
// Clang on Linux, MinGW's GCC for Windows), and they let two of the ear's
// 6280 samples share each instruction of the placing loop; a compiler
// without them would need the scalar loop below for every sample.
typedef double Double2 __attribute__((vector_size(16)));
typedef std::int64_t Mask2 __attribute__((vector_size(16)));
typedef std::int32_t Long2 __attribute__((vector_size(8)));
typedef std::int32_t Long4 __attribute__((vector_size(16)));
static_assert(sizeof(LONG) == 4 && sizeof(POINT) == 8, "two POINTs are one Long4");

// Where every value is known to be at least 0, truncation is the floor.
// Elsewhere truncation is one too high exactly when it lies above v (a
// negative value with a fraction); the compare's all-ones lane is -1.
template <bool kNonNegative>
inline Long2 FloorToLong2(Double2 v) {
  Long2 truncated = __builtin_convertvector(v, Long2);
  if (kNonNegative) return truncated;
  Mask2 above = __builtin_convertvector(truncated, Double2) > v;
  return truncated + __builtin_convertvector(above, Long2);
}

inline Double2 Load2(const double* p) {
  Double2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The turn and the shift of one call.
struct Placement {
  double cosAngle;
  double sinAngle;
  double centreX;
  double shiftY;
};

// X = (cos * x - sin * y) + centreX, Y = ((cos * y + sin * x) + 135) + shiftY,
// the sums formed in exactly this order, for samples 0..count-1.
template <bool kNonNegative>
void PlaceSamples(const Placement& p, POINT* vertices, int count) {
  const Double2 cos2 = {p.cosAngle, p.cosAngle};
  const Double2 sin2 = {p.sinAngle, p.sinAngle};
  const Double2 centreX2 = {p.centreX, p.centreX};
  const Double2 middleY2 = {135.0, 135.0};
  const Double2 shiftY2 = {p.shiftY, p.shiftY};
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const Double2 x = Load2(earLocal.x + i);
    const Double2 y = Load2(earLocal.y + i);
    const Long2 screenX = FloorToLong2<kNonNegative>((cos2 * x - sin2 * y) + centreX2);
    const Long2 screenY = FloorToLong2<kNonNegative>(((cos2 * y + sin2 * x) + middleY2) + shiftY2);
    const Long4 pair = __builtin_shufflevector(screenX, screenY, 0, 2, 1, 3);
    std::memcpy(vertices + i, &pair, sizeof pair);
  }
  for (; i < count; i++) {
    const double x = earLocal.x[i];
    const double y = earLocal.y[i];
    vertices[i].x = FloorToLong((p.cosAngle * x - p.sinAngle * y) + p.centreX);
    vertices[i].y = FloorToLong(((p.cosAngle * y + p.sinAngle * x) + 135.0) + p.shiftY);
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
  if (nonNegative) {
    PlaceSamples<true>(p, vertices, count);
  } else {
    PlaceSamples<false>(p, vertices, count);
  }
  return count;
}

HRGN CreateEarRegion(const POINT* outline, int sampleCount) {
  return CreatePolygonRgn(outline, sampleCount - 1, WINDING);
}
