// SPDX-License-Identifier: MIT
// Polygon regions: the pixel-centre rule, WINDING and ALTERNATE, tiling,
// degenerate polygons, extreme coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gfx/polygon_spans.h"
#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

// The picture of `points` filled in red on a w x h canvas.
std::string Filled(int w, int h, const std::vector<POINT>& points, int mode) {
  Canvas canvas(w, h);
  HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), mode);
  HBRUSH red = CreateSolidBrush(kRed);
  EXPECT_NE(region, nullptr);
  EXPECT_TRUE(FillRgn(canvas.dc(), region, red));
  EXPECT_TRUE(canvas.BorderIntact());
  DeleteObject(red);
  DeleteObject(region);
  return canvas.Picture();
}

// The same picture made from PtInRegion alone.
std::string Tested(int w, int h, const std::vector<POINT>& points, int mode) {
  HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), mode);
  std::string picture;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) picture += PtInRegion(region, x, y) ? 'o' : '.';
    picture += '\n';
  }
  DeleteObject(region);
  return picture;
}

const std::vector<POINT> kPentagram = {{5, 0}, {8, 10}, {0, 3}, {10, 3}, {2, 10}};

TEST(PolygonRegionTest, FillsPixelsWhosePointsAreInside) {
  // clang-format off
  ExpectSamePicture(Filled(8, 6, {{0, 0}, {8, 0}, {4, 6}}, WINDING), Rows({"oooooooo",
                                                                   ".ooooooo",
                                                                   "..ooooo.",
                                                                   "..oooo..",
                                                                   "...ooo..",
                                                                   "....o..."}), "triangle, flat side up");
  // clang-format on
}

TEST(PolygonRegionTest, RectangleCoversWhatFillRectCovers) {
  const RECT boxes[] = {{1, 1, 7, 5}, {0, 0, 1, 1}, {-3, 2, 4, 9}, {5, -2, 9, 3}};
  HBRUSH red = CreateSolidBrush(kRed);
  for (const RECT& b : boxes) {
    Canvas expected(8, 6);
    FillRect(expected.dc(), &b, red);
    const std::vector<POINT> clockwise = {
        {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    const std::vector<POINT> anticlockwise(clockwise.rbegin(), clockwise.rend());
    ExpectSamePicture(Filled(8, 6, clockwise, WINDING), expected.Picture(), "rectangle, clockwise");
    ExpectSamePicture(Filled(8, 6, anticlockwise, ALTERNATE), expected.Picture(),
                      "rectangle, anticlockwise");
  }
  DeleteObject(red);
}

TEST(PolygonRegionTest, WindingFillsThePentagramsCentreAlternateLeavesIt) {
  // clang-format off
  const std::string winding = Rows({"...........",
                                    ".....o.....",
                                    ".....o.....",
                                    "oooooooooo.",
                                    "..ooooooo..",
                                    "...ooooo...",
                                    "....ooo....",
                                    "...ooooo...",
                                    "...oo.oo...",
                                    "...o...o...",
                                    "..........."});
  const std::string alternate = Rows({"...........",
                                      ".....o.....",
                                      ".....o.....",
                                      "ooooo.oooo.",
                                      "..oo...oo..",
                                      "...o...o...",
                                      "...........",
                                      "...oo.oo...",
                                      "...oo.oo...",
                                      "...o...o...",
                                      "..........."});
  // clang-format on
  ExpectSamePicture(Filled(11, 11, kPentagram, WINDING), winding, "pentagram, WINDING, FillRgn");
  ExpectSamePicture(Filled(11, 11, kPentagram, ALTERNATE), alternate,
                    "pentagram, ALTERNATE, FillRgn");
  ExpectSamePicture(Tested(11, 11, kPentagram, WINDING), winding, "pentagram, WINDING, PtInRegion");
  ExpectSamePicture(Tested(11, 11, kPentagram, ALTERNATE), alternate,
                    "pentagram, ALTERNATE, PtInRegion");
}

// Polygons around a centre, cut into a fan of triangles from that centre:
// every pixel of the polygon lies in exactly one triangle, and no pixel
// outside it in any.
TEST(PolygonRegionTest, TrianglesSharingEdgesTileWithNoGapAndNoOverlap) {
  std::uint32_t seed = 99;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<POINT> polygon;
    const int corners = 3 + next(6);
    for (int i = 0; i < corners; ++i) {
      const double t = 6.283185307 * (i + next(30) / 100.0) / corners;
      const double r = 6 + next(9);
      polygon.push_back({static_cast<LONG>(std::lround(12 + r * std::cos(t))),
                         static_cast<LONG>(std::lround(12 + r * std::sin(t)))});
    }
    HRGN whole = CreatePolygonRgn(polygon.data(), corners, WINDING);
    std::vector<HRGN> fan;
    for (int i = 0; i < corners; ++i) {
      const POINT triangle[] = {{12, 12}, polygon[i], polygon[(i + 1) % corners]};
      fan.push_back(CreatePolygonRgn(triangle, 3, trial % 2 ? WINDING : ALTERNATE));
    }
    for (int y = -1; y < 26; ++y) {
      for (int x = -1; x < 26; ++x) {
        int count = 0;
        for (HRGN t : fan) count += PtInRegion(t, x, y) ? 1 : 0;
        ASSERT_EQ(count, PtInRegion(whole, x, y) ? 1 : 0)
            << "trial " << trial << " pixel " << x << "," << y;
      }
    }
    for (HRGN t : fan) DeleteObject(t);
    DeleteObject(whole);
  }
}

TEST(PolygonRegionTest, DegeneratePolygonsGiveEmptyRegions) {
  const std::vector<std::vector<POINT>> cases = {
      {},
      {{2, 2}},
      {{1, 1}, {6, 4}},
      {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
      {{0, 0}, {2, 2}, {5, 5}},
      {{0, 2}, {7, 2}, {3, 2}},
      {{1, 0}, {1, 5}, {1, 2}},
      {{0, 0}, {6, 4}, {0, 0}, {6, 4}},
  };
  const std::string blank = Rows({"........", "........", "........", "........", "........"});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ExpectSamePicture(Filled(8, 5, cases[i], WINDING), blank, "case " + std::to_string(i));
    ExpectSamePicture(Tested(8, 5, cases[i], ALTERNATE), blank, "case " + std::to_string(i));
  }
}

TEST(PolygonRegionTest, RefusesBadArguments) {
  const POINT three[] = {{0, 0}, {4, 0}, {0, 4}};
  EXPECT_EQ(CreatePolygonRgn(nullptr, 3, WINDING), nullptr);
  EXPECT_EQ(CreatePolygonRgn(three, -1, WINDING), nullptr);
  EXPECT_EQ(CreatePolygonRgn(three, 3, 0), nullptr);
  EXPECT_EQ(CreatePolygonRgn(three, 3, 3), nullptr);
  Canvas canvas(2, 2);
  HRGN region = CreatePolygonRgn(three, 3, WINDING);
  EXPECT_FALSE(FillRgn(canvas.dc(), region, nullptr));
  EXPECT_FALSE(FillRgn(canvas.dc(), nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_FALSE(FillRgn(nullptr, region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_FALSE(PtInRegion(nullptr, 0, 0));
  DeleteObject(region);
  EXPECT_FALSE(PtInRegion(region, 0, 0)) << "deleted";
}

TEST(PolygonRegionTest, ExtremeCoordinatesFillExactlyAndStayInside) {
  const std::vector<POINT> plane = {
      {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  ExpectSamePicture(Filled(6, 5, plane, WINDING),
                    Rows({"oooooo", "oooooo", "oooooo", "oooooo", "oooooo"}), "the whole plane");
  // The diagonal edge is exactly y = x: pixel centres left of it are in.
  const std::vector<POINT> lowerLeft = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  const std::string expected = Rows({"......", "o.....", "oo....", "ooo...", "oooo.."});
  ExpectSamePicture(Filled(6, 5, lowerLeft, ALTERNATE), expected, "left of y = x, FillRgn");
  ExpectSamePicture(Tested(6, 5, lowerLeft, WINDING), expected, "left of y = x, PtInRegion");
  const std::vector<POINT> farAway = {
      {INT_MAX - 5, INT_MAX - 5}, {INT_MAX, INT_MAX - 5}, {INT_MAX, INT_MAX}};
  ExpectSamePicture(Filled(6, 5, farAway, WINDING), Tested(6, 5, {}, WINDING), "far away: nothing");
}

// Like an ear: thousands of vertices a pixel or less apart, with runs of
// repeated points. Repeats add nothing.
TEST(PolygonRegionTest, RepeatedVerticesChangeNothing) {
  std::vector<POINT> dense, distinct;
  for (int i = 0; i < 6279; ++i) {
    const double t = i * 0.001;
    const POINT p{static_cast<LONG>(std::floor(30 + 20 * std::cos(t))),
                  static_cast<LONG>(std::floor(30 + 28 * std::sin(t)))};
    dense.push_back(p);
    if (distinct.empty() || distinct.back().x != p.x || distinct.back().y != p.y) {
      distinct.push_back(p);
    }
  }
  ASSERT_LT(distinct.size(), dense.size() / 10);
  const std::string picture = Filled(60, 60, dense, WINDING);
  ExpectSamePicture(picture, Filled(60, 60, distinct, WINDING), "repeats removed");
  ExpectSamePicture(picture, Tested(60, 60, dense, WINDING), "PtInRegion");
  int filled = 0;
  for (char c : picture) filled += c == 'o';
  EXPECT_NEAR(filled, 3.14159265 * 20 * 28, 2 * (20 + 28) * 2);
}

// Edges one row high take a short way to their column; it must agree with
// the general formula, rounding and extreme coordinates included.
TEST(PolygonRegionTest, OneRowColumnAgreesWithTheGeneralFormula) {
  std::vector<gfx::Edge> edges = {
      {0, 1, 0, 0},
      {0, 1, 0, 1},
      {0, 1, 1, 0},
      {0, 1, 0, -1},
      {0, 1, -1, 0},
      {-4, -3, -7, 12},
      {9, 10, 7, -12},
      {INT_MIN, INT_MIN + 1, INT_MIN, INT_MAX},
      {INT_MIN, INT_MIN + 1, INT_MAX, INT_MIN},
      {INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX - 1, INT_MAX, INT_MIN, INT_MIN},
      {7, 8, INT_MIN, INT_MIN + 1},
      {7, 8, INT_MAX - 1, INT_MAX},
      {7, 8, -1, INT_MAX},
      {7, 8, INT_MIN, 1},
  };
  for (int xTop : {-3, 0, 5}) {
    for (int dx = -9; dx <= 9; ++dx) edges.push_back({2, 3, xTop, xTop + dx});
  }
  for (const gfx::Edge& e : edges) {
    EXPECT_EQ(gfx::OneRowColumn(e), gfx::CrossingColumn(e, e.top))
        << "edge " << e.xTop << " -> " << e.xBottom << " at row " << e.top;
  }
}

// The picture of `points` by the pixel rule itself: every edge's crossing of
// every row by the general formula, no chains, no short ways.
std::string Reference(int w, int h, const std::vector<POINT>& points, int mode) {
  std::string picture;
  const std::size_t n = points.size();
  for (int y = 0; y < h; ++y) {
    std::vector<std::pair<int, int>> crossings;  // column, winding
    for (std::size_t i = 0; n >= 3 && i < n; ++i) {
      const POINT a = points[i], b = points[(i + 1) % n];
      if (a.y == b.y) continue;
      const gfx::Edge e = a.y < b.y ? gfx::Edge{a.y, b.y, a.x, b.x} : gfx::Edge{b.y, a.y, b.x, a.x};
      if (e.top <= y && y < e.bottom) {
        crossings.push_back({gfx::CrossingColumn(e, y), a.y < b.y ? 1 : -1});
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (int x = 0; x < w; ++x) {
      int winding = 0;
      for (const auto& [column, turn] : crossings) winding += column <= x ? turn : 0;
      const bool inside = mode == ALTERNATE ? (winding & 1) != 0 : winding != 0;
      picture += inside ? 'o' : '.';
    }
    picture += '\n';
  }
  return picture;
}

// A dense outline like an ear's: an ellipse sampled every 0.001 radian,
// turned and floored, so that most neighbours repeat or are a pixel apart.
std::vector<POINT> DenseEllipse(double cx, double cy, double rx, double ry, double turn,
                                bool clockwise) {
  std::vector<POINT> points;
  for (int i = 0; i < 6279; ++i) {
    const double t = (clockwise ? 1 : -1) * i * 0.001;
    const double x = rx * std::cos(t), y = ry * std::sin(t);
    points.push_back({static_cast<LONG>(std::floor(cx + x * std::cos(turn) - y * std::sin(turn))),
                      static_cast<LONG>(std::floor(cy + x * std::sin(turn) + y * std::cos(turn)))});
  }
  return points;
}

// Whatever shape the chains take (kept by column or by edge, split by a
// tall edge, entered below their top, many at once), FillRgn and PtInRegion
// give the reference picture.
TEST(PolygonRegionTest, FillAndHitTestingMatchTheReference) {
  std::vector<std::vector<POINT>> cases = {
      DenseEllipse(20, 24, 12, 19, 0.3, true),
      DenseEllipse(22, 20, 9, 30, -0.7, false),
      DenseEllipse(20, -6, 15, 16, 1.1, true),  // starts above the picture
      kPentagram,
  };
  // Half a dense ellipse closed by a straight side, and a dense curve broken
  // by a tall jump: runs that mix short and tall edges.
  std::vector<POINT> half;
  for (int i = 0; i <= 3141; ++i) {
    const double t = -1.5707963 + i * 0.001;
    half.push_back({static_cast<LONG>(std::floor(8 + 25 * std::cos(t))),
                    static_cast<LONG>(std::floor(20 + 18 * std::sin(t)))});
  }
  cases.push_back(half);
  std::vector<POINT> jump;
  for (int i = 0; i < 400; ++i) jump.push_back({3 + i / 40, 2 + i / 30});
  for (int i = 0; i < 400; ++i) jump.push_back({30 + i / 50, 30 + i / 25});
  jump.push_back({36, 1});
  cases.push_back(jump);
  // A comb: many chains cross each row.
  std::vector<POINT> comb;
  for (int i = 0; i < 12; ++i) {
    comb.push_back({2 + 3 * i, 1});
    comb.push_back({3 + 3 * i, 30 - i});
  }
  comb.push_back({40, 36});
  comb.push_back({0, 36});
  cases.push_back(comb);
  // Random polygons, self-intersecting, with edges of every height, some
  // reaching far outside.
  std::uint32_t seed = 7;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int trial = 0; trial < 30; ++trial) {
    std::vector<POINT> polygon;
    const int corners = 3 + next(12);
    for (int i = 0; i < corners; ++i) {
      const int far = next(10);
      polygon.push_back({far == 0 ? INT_MIN + next(3) : next(48) - 4,
                         far == 1 ? INT_MAX - next(3) : next(48) - 4});
      // Now and then a neighbour one row below: an edge one row high.
      if (far > 1 && next(3) == 0) {
        polygon.push_back({polygon.back().x + next(3) - 1, polygon.back().y + 1});
      }
    }
    cases.push_back(polygon);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (int mode : {WINDING, ALTERNATE}) {
      const std::string what =
          "case " + std::to_string(i) + (mode == WINDING ? ", WINDING" : ", ALTERNATE");
      const std::string expected = Reference(44, 44, cases[i], mode);
      ExpectSamePicture(Filled(44, 44, cases[i], mode), expected, what + ", FillRgn");
      ExpectSamePicture(Tested(44, 44, cases[i], mode), expected, what + ", PtInRegion");
    }
  }
}

}  // namespace
}  // namespace gfx_test
