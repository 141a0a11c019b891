// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "scene/ear_geometry.h"
#include "scene/scene.h"
#include "tests/scene/canvas.h"

// Found by argument-dependent lookup, also from inside std::vector and gtest.
static bool operator==(const POINT& a, const POINT& b) {
  return a.x == b.x && a.y == b.y;
}
static std::ostream& operator<<(std::ostream& out, const POINT& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

namespace scene_test {
namespace {

struct Extent {
  POINT min;
  POINT max;
};

// Needs at least one point, since it starts from points[0]. Both corners are inclusive, unlike
// those of a RECT: max is the last column and row that hold a point.
Extent ExtentOf(const POINT* points, int count) {
  Extent e = {points[0], points[0]};
  for (int i = 1; i < count; i++) {
    e.min.x = std::min(e.min.x, points[i].x);
    e.min.y = std::min(e.min.y, points[i].y);
    e.max.x = std::max(e.max.x, points[i].x);
    e.max.y = std::max(e.max.y, points[i].y);
  }
  return e;
}

// Makes room for the full capacity, then cuts the vector to the count returned. The vector is
// empty for a side other than 0 and 1, and must not go to ExtentOf then.
std::vector<POINT> Outline(double angle, INT step, INT side) {
  std::vector<POINT> v(EAR_BUFFER_CAPACITY);
  int count = ComputeEarOutline(angle, step, side, v.data(), EAR_BUFFER_CAPACITY);
  v.resize(count);
  return v;
}

// One call and what it must give. lastSample is the sample that the region leaves out, and
// distinctPixels is far below the number of samples because neighbouring samples often share a
// pixel.
struct EarCase {
  double angle;
  INT step;
  INT side;
  POINT firstVertex;
  POINT lastSample;
  Extent extent;
  size_t distinctPixels;
};

// The calls DrawFrame makes at the steps 0, 5 and 10.
// clang-format off
const EarCase kEarCases[] = {
    {0.0,         0, 0, {378, 135}, {378, 134}, {{331, 65}, {378, 204}},  364},
    {6.28,        0, 1, {308, 134}, {308, 134}, {{261, 65}, {308, 204}},  370},
    {0.5,         5, 0, {395, 166}, {395, 165}, {{336, 93}, {413, 216}},  396},
    {6.28 - 0.5,  5, 1, {285, 143}, {285, 143}, {{225, 93}, {304, 216}},  397},
    {1.0,        10, 0, {407, 194}, {407, 194}, {{335, 132}, {454, 217}}, 397},
    {6.28 - 1.0, 10, 1, {257, 155}, {257, 155}, {{185, 132}, {304, 217}}, 404},
};
// clang-format on

void ExpectExtent(const Extent& actual, const Extent& expected) {
  EXPECT_EQ(actual.min, expected.min);
  EXPECT_EQ(actual.max, expected.max);
}

TEST(EarOutlineTest, SamplesOfTheCallsAtSteps0To10) {
  for (const EarCase& c : kEarCases) {
    SCOPED_TRACE(testing::Message()
                 << "angle " << c.angle << " step " << c.step << " side " << c.side);
    std::vector<POINT> v = Outline(c.angle, c.step, c.side);
    ASSERT_EQ(v.size(), 6280u);
    EXPECT_EQ(v.front(), c.firstVertex);
    EXPECT_EQ(v.back(), c.lastSample);
    ExpectExtent(ExtentOf(v.data(), 6280), c.extent);
    // The 6279 vertices of the region span the same extent.
    ExpectExtent(ExtentOf(v.data(), 6279), c.extent);
    std::set<std::pair<LONG, LONG>> distinct;
    // The set drops repeats, so its size is the number of different pixels: 364 out of 6280
    // samples in the first case.
    for (const POINT& p : v) distinct.insert({p.x, p.y});
    EXPECT_EQ(distinct.size(), c.distinctPixels);
  }
}

TEST(EarOutlineTest, RepeatedPixelsStayInTheBuffer) {
  std::vector<POINT> v = Outline(0.0, 0, 0);
  ASSERT_EQ(v.size(), 6280u);
  // At t = 0 the point is 40 * sqrt(1200 / 3600) = 23.09 right of the centre, so x = floor(378.09)
  // = 378 and y = 135. The last samples stop short of a full turn, a little above the centre line,
  // and y = floor(134.9...) = 134.
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(v[i], (POINT{378, 135})) << "vertex " << i;
    EXPECT_EQ(v[6279 - i], (POINT{378, 134})) << "vertex " << 6279 - i;
  }
}

TEST(EarOutlineTest, AnglesAFewUlpsAwayGiveTheSamePixels) {
  for (const EarCase& c : kEarCases) {
    std::vector<POINT> exact = Outline(c.angle, c.step, c.side);
    double up = c.angle;
    double down = c.angle;
    for (int i = 0; i < 3; i++) {
      // Each call moves to the next double. The limits 10 and -10 lie outside the angles tested
      // and only give the direction. Because the coordinates are floored, a tiny change could move
      // a point to the next pixel if it sat right on a whole number.
      up = std::nextafter(up, 10.0);
      down = std::nextafter(down, -10.0);
    }
    EXPECT_EQ(Outline(up, c.step, c.side), exact) << "angle " << c.angle << " + 3 ulp";
    EXPECT_EQ(Outline(down, c.step, c.side), exact) << "angle " << c.angle << " - 3 ulp";
  }
}

TEST(EarOutlineTest, AlwaysTakes6280SamplesInsideTheSurface) {
  for (INT side = 0; side <= 1; side++) {
    for (INT step = 0; step <= 10; step++) {
      for (double angle = -7.0; angle <= 7.0; angle += 0.37) {
        std::vector<POINT> v = Outline(angle, step, side);
        // Stops before ExtentOf, which would read a first point even from an empty vector.
        ASSERT_EQ(v.size(), 6280u) << angle << " " << step << " " << side;
        Extent e = ExtentOf(v.data(), 6280);
        EXPECT_GE(e.min.x, 0);
        EXPECT_GE(e.min.y, 0);
        // The maximum is an inclusive coordinate, so it has to stay strictly below the width.
        EXPECT_LT(e.max.x, FRAME_WIDTH);
        EXPECT_LT(e.max.y, FRAME_HEIGHT);
      }
    }
  }
}

// The outline is computed two samples at a time; it must equal the formula
// evaluated one sample at a time with std::floor, also where the points
// fall off the surface and go negative (steps no caller passes), and for
// capacities that end on an odd sample.
TEST(EarOutlineTest, EqualsTheFormulaSampleBySample) {
  struct Call {
    double angle;
    INT step;
    INT side;
    int capacity;
  };
  // A capacity of 7000 is more than the curve needs, so the angle ends those calls; 6279, 7 and 1
  // cut the loop short on an odd count. Step -120 puts the centre at x = 355 - 480 = -125, well
  // off the surface.
  const Call calls[] = {{0.0, 0, 0, 7000},    {6.28, 0, 1, 7000},   {0.5, 5, 0, 7000},
                        {2.9, -120, 0, 7000}, {-4.1, 300, 1, 7000}, {3.14159, -90, 1, 6279},
                        {1.0, 10, 0, 7},      {5.28, 10, 1, 1}};
  for (const Call& c : calls) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " step " << c.step << " side "
                                    << c.side << " capacity " << c.capacity);
    std::vector<POINT> actual(c.capacity);
    const int count = ComputeEarOutline(c.angle, c.step, c.side, actual.data(), c.capacity);
    // The two ears move apart and down together. At step 10 the centres are x = 395 and x = 245,
    // both 40 pixels lower than at step 0.
    const double cx = c.side == 0 ? 355 + 4 * c.step : 285 - 4 * c.step;
    const double shiftY = 4 * c.step;
    int i = 0;
    // t has to be summed up, not computed as i * 0.001, to get the same rounding. Exact steps
    // would give a 6281st sample at 6.28, but the sum is already just above it there, which is why
    // a full outline has 6280.
    for (double t = 0.0; t <= 6.28 && i < c.capacity; t = t + 0.001, i++) {
      const double d = 3600.0 * (std::cos(t) * std::cos(t)) + 400.0 * (std::sin(t) * std::sin(t));
      // This r makes the curve an ellipse: at t = 0, d is 3600 and 40 * r = 23.09; a quarter turn
      // on, d is 400 and 40 * r = 69.28.
      const double r = std::sqrt(1200.0 / d);
      const double x = 40.0 * r * std::cos(t);
      const double y = 40.0 * r * std::sin(t);
      // The additions keep this order because floating-point sums depend on it. A plain cast would
      // round towards zero and turn -0.5 into 0, where std::floor gives -1.
      const POINT expected = {
          (LONG)std::floor((std::cos(c.angle) * x - std::sin(c.angle) * y) + cx),
          (LONG)std::floor(((std::cos(c.angle) * y + std::sin(c.angle) * x) + 135.0) + shiftY)};
      ASSERT_EQ(actual[i], expected) << "sample " << i;
    }
    EXPECT_EQ(count, i);
  }
}

TEST(EarOutlineTest, StoresNoMoreThanTheCapacity) {
  POINT buffer[101];
  // A guard one past the capacity passed in. No sample of this call can equal it, as they all lie
  // within columns 331 to 378.
  buffer[100] = POINT{-7, -7};
  EXPECT_EQ(ComputeEarOutline(0.0, 0, 0, buffer, 100), 100);
  EXPECT_EQ(buffer[100], (POINT{-7, -7}));
}

TEST(EarOutlineTest, OtherSidesGiveNoSamples) {
  POINT buffer[EAR_BUFFER_CAPACITY];
  EXPECT_EQ(ComputeEarOutline(0.0, 0, 2, buffer, EAR_BUFFER_CAPACITY), 0);
  EXPECT_EQ(ComputeEarOutline(0.0, 0, -1, buffer, EAR_BUFFER_CAPACITY), 0);
}

TEST(EarRegionTest, LeavesTheLastSampleOutAndFillsByWinding) {
  // A five-pointed star drawn in one stroke (its centre has winding number 2),
  // then a last point far to the right that must not be part of the region.
  const POINT outline[6] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}, {300, 45}};
  HRGN region = CreateEarRegion(outline, 6);
  ASSERT_NE(region, nullptr);
  // Alternate filling would leave the centre out, because its winding number 2 is even.
  EXPECT_TRUE(PtInRegion(region, 50, 50));    // centre of the star
  EXPECT_TRUE(PtInRegion(region, 50, 10));    // its top point
  EXPECT_FALSE(PtInRegion(region, 150, 45));  // would be inside with the last point
  EXPECT_FALSE(PtInRegion(region, 5, 80));
  DeleteObject(region);
}

TEST(DrawEarTest, PaintsOneGreyEarWithinTheOutlineExtent) {
  Canvas canvas;
  for (const EarCase& c : kEarCases) {
    SCOPED_TRACE(testing::Message()
                 << "angle " << c.angle << " step " << c.step << " side " << c.side);
    const std::uint32_t background = 0x123456;
    canvas.Fill(background);
    DrawEar(canvas.dc(), c.angle, c.step, c.side);

    // This covers the last sample and the right and bottom edges as well, which a filled polygon
    // region alone leaves unpainted.
    for (const POINT& p : Outline(c.angle, c.step, c.side)) {
      ASSERT_EQ(canvas.At(p.x, p.y), GREY) << p;
    }
    // Starts inside out, so that the first changed pixel sets both corners.
    Extent painted = {{FRAME_WIDTH, FRAME_HEIGHT}, {-1, -1}};
    size_t changed = 0;
    for (int y = 0; y < FRAME_HEIGHT; y++) {
      for (int x = 0; x < FRAME_WIDTH; x++) {
        if (canvas.At(x, y) == background) continue;
        ASSERT_EQ(canvas.At(x, y), GREY) << POINT{x, y};
        changed++;
        painted.min = {std::min<LONG>(painted.min.x, x), std::min<LONG>(painted.min.y, y)};
        painted.max = {std::max<LONG>(painted.max.x, x), std::max<LONG>(painted.max.y, y)};
      }
    }
    ExpectExtent(painted, c.extent);
    // Filled, not only outlined: an ellipse of semi-axes 23.09 and 69.28
    // covers about 5026 pixels.
    EXPECT_GT(changed, 4800u);
    EXPECT_LT(changed, 5300u);
  }
}

TEST(DrawEarTest, SelectsGreyBrushAndLeavesNoObjectBehind) {
  Canvas canvas;
  HANDLE process = GetCurrentProcess();
  // Taken once the canvas has its context, so the difference is DrawEar's alone.
  DWORD before = GetGuiResources(process, GR_GDIOBJECTS);
  DrawEar(canvas.dc(), 0.5, 5, 0);
  // The shared brush stays selected after the call, so it must not be deleted with the objects
  // made for one ear.
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), appState.greyBrush);
  EXPECT_EQ(GetGuiResources(process, GR_GDIOBJECTS), before);
}

TEST(DrawEarTest, OtherSidesDrawNothing) {
  Canvas canvas;
  canvas.Fill(0x123456);
  DrawEar(canvas.dc(), 0.0, 0, 2);
  for (std::uint32_t p : canvas.pixels()) ASSERT_EQ(p, 0x123456u);
}

}  // namespace
}  // namespace scene_test
