// SPDX-License-Identifier: MIT
// Polygon regions on the pixel grid, as properties over a table of polygons:
// a fill covers exactly the pixels whose own integer point is inside (ties
// to the top and left edges), meets its own LineTo outline with no gap, and
// paints nothing else. The reference here is a plain point-in-polygon test
// in exact integers, sharing nothing with the span generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

using Polygon = std::vector<POINT>;

// Fixed-point scale for the reference: a pixel's point moved right by
// kShiftX and down by kShiftY (both in 1 / kScale px) lies on no edge of a
// polygon with coordinates below 200, and is inside exactly when the point
// itself is inside or on a left or top edge: the shift right decides a point
// on a slanted or upright edge, the far smaller shift down one on a level
// edge.
constexpr std::int64_t kScale = 1000000;
constexpr std::int64_t kShiftX = 1000;
constexpr std::int64_t kShiftY = 1;

// The winding number of the polygon about (px, py), both in 1 / kScale px,
// a point on no edge and level with no vertex: each edge that spans py
// passes to one side of it, counted +1 going one way, -1 the other.
int WindingAbout(const Polygon& polygon, std::int64_t px, std::int64_t py) {
  int winding = 0;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t ax = polygon[i].x * kScale, ay = polygon[i].y * kScale;
    const std::int64_t bx = polygon[(i + 1) % n].x * kScale, by = polygon[(i + 1) % n].y * kScale;
    const std::int64_t side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
    if (ay < py && py < by && side > 0) ++winding;
    if (by < py && py < ay && side < 0) --winding;
  }
  return winding;
}

bool InsideByRule(const Polygon& polygon, int mode, int x, int y) {
  const int w = WindingAbout(polygon, x * kScale + kShiftX, y * kScale + kShiftY);
  return mode == ALTERNATE ? (w & 1) != 0 : w != 0;
}

// True when (x, y) lies on one of the polygon's edges.
bool OnOutline(const Polygon& polygon, int x, int y) {
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const POINT a = polygon[i], b = polygon[(i + 1) % n];
    const std::int64_t cross =
        std::int64_t{b.x - a.x} * (y - a.y) - std::int64_t{x - a.x} * (b.y - a.y);
    if (cross == 0 && std::min(a.x, b.x) <= x && x <= std::max(a.x, b.x) &&
        std::min(a.y, b.y) <= y && y <= std::max(a.y, b.y)) {
      return true;
    }
  }
  return false;
}

// True when (x, y) lies inside the polygon or on its outline, ties aside:
// the closed figure that a fill and its outline together must cover.
bool InClosedFigure(const Polygon& polygon, int mode, int x, int y) {
  if (OnOutline(polygon, x, y)) return true;
  // Off the outline, any small shift keeps the point on its side.
  return InsideByRule(polygon, mode, x, y);
}

struct Case {
  std::string name;
  Polygon points;
};

Polygon Reversed(const Polygon& p) {
  return Polygon(p.rbegin(), p.rend());
}

// Triangles at many slopes, both ways round, stars that cross themselves,
// a concave outline, and the hare's nose.
std::vector<Case> Table() {
  std::vector<Case> table;
  table.push_back({"nose", {{10, 5}, {30, 5}, {20, 20}}});
  table.push_back({"pentagram", {{15, 2}, {24, 30}, {2, 11}, {30, 11}, {6, 30}}});
  table.push_back({"concave", {{2, 2}, {30, 4}, {12, 12}, {29, 28}, {3, 25}}});
  table.push_back({"thin sliver", {{1, 1}, {31, 4}, {2, 3}}});
  // Fans of triangles from a centre: the outer edge of each turns by a
  // twelfth, its slopes those of a regular polygon's sides, and a second
  // fan with slopes p/q for small p and q.
  const int cx = 16, cy = 16;
  const int rim[][2] = {{14, 0},  {12, 7},   {7, 12},   {0, 14},  {-7, 12}, {-12, 7},
                        {-14, 0}, {-12, -7}, {-7, -12}, {0, -14}, {7, -12}, {12, -7}};
  for (int i = 0; i < 12; ++i) {
    const int* a = rim[i];
    const int* b = rim[(i + 1) % 12];
    table.push_back(
        {"fan " + std::to_string(i), {{cx, cy}, {cx + a[0], cy + a[1]}, {cx + b[0], cy + b[1]}}});
  }
  for (int p = 1; p <= 5; ++p) {
    for (int q = 1; q <= 5; ++q) {
      table.push_back({"slope " + std::to_string(p) + "/" + std::to_string(q),
                       {{3, 3}, {3 + 5 * q, 3 + 5 * p}, {3, 3 + 5 * p + 3}}});
      table.push_back({"slope -" + std::to_string(p) + "/" + std::to_string(q),
                       {{30, 3}, {30 - 5 * q, 3 + 5 * p}, {30 - 5 * q - 2, 2}}});
    }
  }
  const std::size_t one_way = table.size();
  for (std::size_t i = 0; i < one_way; ++i) {
    table.push_back({table[i].name + " reversed", Reversed(table[i].points)});
  }
  return table;
}

constexpr int kSize = 34;

TEST(PolygonGridTest, FillCoversExactlyThePixelsWhosePointsAreInside) {
  for (const Case& c : Table()) {
    for (int mode : {WINDING, ALTERNATE}) {
      Canvas canvas(kSize, kSize);
      canvas.Clear(kWhite);
      HRGN region = CreatePolygonRgn(c.points.data(), static_cast<int>(c.points.size()), mode);
      HBRUSH red = CreateSolidBrush(kRed);
      ASSERT_TRUE(FillRgn(canvas.dc(), region, red));
      std::string expected;
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) expected += InsideByRule(c.points, mode, x, y) ? 'o' : '.';
        expected += '\n';
      }
      ExpectSamePicture(canvas.Picture(), expected,
                        c.name + (mode == WINDING ? ", WINDING" : ", ALTERNATE"));
      EXPECT_TRUE(canvas.BorderIntact()) << c.name;
      DeleteObject(red);
      DeleteObject(region);
    }
  }
}

// The program's way: the outline drawn with LineTo through the vertices,
// then the region filled over it. Every pixel of the closed figure is then
// painted, so no pinhole of the background is left between the two.
TEST(PolygonGridTest, FillMeetsItsOwnLineToOutlineWithNoGap) {
  for (const Case& c : Table()) {
    for (int mode : {WINDING, ALTERNATE}) {
      Canvas canvas(kSize, kSize);
      canvas.Clear(kWhite);
      Tools tools(canvas.dc(), kBlue, kRed);
      MoveToEx(canvas.dc(), c.points.back().x, c.points.back().y, nullptr);
      for (const POINT& p : c.points) LineTo(canvas.dc(), p.x, p.y);
      HRGN region = CreatePolygonRgn(c.points.data(), static_cast<int>(c.points.size()), mode);
      ASSERT_TRUE(FillRgn(canvas.dc(), region, tools.brush));
      DeleteObject(region);
      int gaps = 0;
      std::string where;
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          if (InClosedFigure(c.points, mode, x, y) &&
              canvas.At(x, y) == gfx::PixelFromColor(kWhite)) {
            ++gaps;
            where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
          }
        }
      }
      EXPECT_EQ(gaps, 0) << c.name << (mode == WINDING ? ", WINDING" : ", ALTERNATE")
                         << ": background left at" << where << "\n"
                         << canvas.Picture();
      EXPECT_TRUE(canvas.BorderIntact()) << c.name;
    }
  }
}

// The nose as the program draws it, at its own coordinates: a solid black
// triangle, the pixels just inside its right-hand edge included.
TEST(PolygonGridTest, TheNoseIsSolid) {
  const POINT nose[3] = {{310, 255}, {330, 255}, {320, 270}};
  HRGN region = CreatePolygonRgn(nose, 3, WINDING);
  for (POINT p : {POINT{328, 257}, POINT{326, 260}, POINT{324, 263}, POINT{322, 266},
                  POINT{310, 255}, POINT{329, 255}, POINT{320, 269}}) {
    EXPECT_TRUE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
  }
  // On the right-hand edge and the bottom vertex: outside, left to the outline.
  for (POINT p : {POINT{330, 255}, POINT{320, 270}, POINT{328, 258}}) {
    EXPECT_FALSE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
  }
  DeleteObject(region);
}

}  // namespace
}  // namespace gfx_test
