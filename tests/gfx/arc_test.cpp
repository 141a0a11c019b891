// SPDX-License-Identifier: MIT
// Arc: the ellipse's outline counter-clockwise on screen from the start ray
// to the end ray, pen only, current position untouched.
#include <gtest/gtest.h>

#include <string>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

// The outline pixels of Ellipse for the same box, drawn with a null brush.
std::string Outline(int w, int h, const RECT& box) {
  Canvas canvas(w, h);
  HGDIOBJ old = SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  Ellipse(canvas.dc(), box.left, box.top, box.right, box.bottom);
  SelectObject(canvas.dc(), old);
  return canvas.Picture();
}

std::string ArcPicture(int w, int h, const RECT& box, POINT start, POINT end) {
  Canvas canvas(w, h);
  Arc(canvas.dc(), box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
  EXPECT_TRUE(canvas.BorderIntact());
  return canvas.Picture();
}

// Keeps the rows of `picture` from `first` on, blanking the others.
std::string RowsFrom(const std::string& picture, int width, int first) {
  std::string kept = picture;
  for (std::size_t i = 0; i < static_cast<std::size_t>(first * (width + 1)); ++i) {
    if (kept[i] != '\n') kept[i] = '.';
  }
  return kept;
}

TEST(ArcTest, FromLeftToRightEndOfTheAxisIsTheLowerHalf) {
  // The mouth: box 280,260,320,280 from (280,270) to (320,270), moved to 0,0.
  const RECT box{0, 0, 40, 20};
  const std::string arc = ArcPicture(40, 20, box, {0, 10}, {40, 10});
  ExpectSamePicture(arc, RowsFrom(Outline(40, 20, box), 40, 10), "mouth half");
  // The same on an odd box, whose middle row lies on the axis: it is in.
  const RECT odd{0, 0, 9, 7};
  ExpectSamePicture(ArcPicture(9, 7, odd, {0, 3}, {9, 3}), RowsFrom(Outline(9, 7, odd), 9, 3),
                    "odd box");
}

TEST(ArcTest, TwoMouthHalvesMeetUnderTheirCommonPoint) {
  Canvas canvas(80, 20);
  Arc(canvas.dc(), 0, 0, 40, 20, 0, 10, 40, 10);
  Arc(canvas.dc(), 40, 0, 80, 20, 40, 10, 80, 10);
  EXPECT_EQ(canvas.At(39, 10), 0u) << "left half ends at the last column of its box";
  EXPECT_EQ(canvas.At(40, 10), 0u) << "right half starts at the first of its own";
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 80; ++x)
      ASSERT_NE(canvas.At(x, y), 0u) << "upper half at " << x << "," << y;
  }
}

TEST(ArcTest, RunsCounterClockwiseOnScreen) {
  const RECT box{0, 0, 9, 9};
  // From just above east to just left of north (the box's centre is the
  // pixel point (4, 4)): the upper right quarter, both ray pixels drawn.
  // clang-format off
  ExpectSamePicture(ArcPicture(9, 9, box, {9, 3}, {3, 0}), Rows({"...###...",
                                                        "......##.",
                                                        ".......#.",
                                                        "........#",
                                                        ".........",
                                                        ".........",
                                                        ".........",
                                                        ".........",
                                                        "........."}), "upper right quarter");
  // The other way round: the other three quarters.
  ExpectSamePicture(ArcPicture(9, 9, box, {3, 0}, {9, 3}), Rows({"...#.....",
                                                        ".##......",
                                                        ".#.......",
                                                        "#........",
                                                        "#.......#",
                                                        "#.......#",
                                                        ".#.....#.",
                                                        ".##...##.",
                                                        "...###..."}), "the other three quarters");
  // clang-format on
}

// Swapping start and end gives the rest of the outline: together the two
// arcs are the whole outline, and they share only pixels on the two rays.
TEST(ArcTest, AnArcAndItsSwapCoverTheOutline) {
  const RECT box{1, 2, 18, 13};
  const POINT rays[][2] = {{{19, 7}, {0, 0}}, {{3, 13}, {18, 12}}, {{9, 0}, {9, 20}}};
  const std::string outline = Outline(20, 15, box);
  for (const auto& r : rays) {
    const std::string one = ArcPicture(20, 15, box, r[0], r[1]);
    const std::string other = ArcPicture(20, 15, box, r[1], r[0]);
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const bool inEither = one[i] == '#' || other[i] == '#';
      ASSERT_EQ(inEither, outline[i] == '#') << "at " << i;
    }
  }
}

TEST(ArcTest, EndPixelCentredOnTheEndRayIsDrawn) {
  // Pixel (6,6) of the 8x8 circle has its centre on the ray towards (8,8).
  const RECT box{0, 0, 8, 8};
  // clang-format off
  ExpectSamePicture(ArcPicture(8, 8, box, {8, 4}, {8, 8}), Rows({"..####..",
                                                        ".#....#.",
                                                        "#......#",
                                                        "#......#",
                                                        "#.......",
                                                        "#.......",
                                                        ".#....#.",
                                                        "..####.."}), "all but the lower right octant");
  // clang-format on
  EXPECT_EQ(ArcPicture(8, 8, box, {8, 8}, {8, 4})[6 * 9 + 6], '#') << "and the start pixel too";
}

TEST(ArcTest, EqualStartAndEndDrawTheWholeOutline) {
  const RECT boxes[] = {{0, 0, 8, 8}, {2, 1, 17, 6}, {0, 0, 1, 5}};
  const POINT points[] = {{0, 0}, {4, 4}, {100, -3}};
  for (const RECT& box : boxes) {
    for (const POINT& p : points) {
      ExpectSamePicture(ArcPicture(20, 10, box, p, p), Outline(20, 10, box),
                        "start = end = " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
  }
}

TEST(ArcTest, UsesThePenOnlyAndLeavesTheCurrentPosition) {
  Canvas canvas(10, 6);
  Tools tools(canvas.dc(), kRed, kBlue);
  MoveToEx(canvas.dc(), 7, 1, nullptr);
  EXPECT_TRUE(Arc(canvas.dc(), 0, 0, 10, 6, 10, 3, 10, 3));
  const std::string picture = canvas.Picture();
  EXPECT_EQ(picture.find('b'), std::string::npos) << "no fill";
  EXPECT_NE(picture.find('o'), std::string::npos) << "the pen";
  const POINT at = PositionOf(canvas.dc());
  EXPECT_EQ(at.x, 7);
  EXPECT_EQ(at.y, 1);
  EXPECT_TRUE(Arc(canvas.dc(), 5, 5, 5, 9, 0, 0, 1, 1)) << "empty box: nothing, no failure";
  EXPECT_FALSE(Arc(nullptr, 0, 0, 4, 4, 0, 0, 0, 0));
}

// The outline pixels of `outline` (a picture of w x h) whose directions
// from the box's centre lie in the sweep from `start` to `end`: the pixel
// rule worked in 128-bit integers, pixel by pixel, in doubled coordinates.
std::string ExactArc(const std::string& outline, int w, int h, const RECT& box, POINT start,
                     POINT end) {
  __extension__ typedef __int128 Wide;
  const Wide cx = Wide{box.left} + box.right, cy = Wide{box.top} + box.bottom;
  struct Ray {
    Wide x, y;
  };
  auto ray = [&](Wide twiceX, Wide twiceY) {
    const Ray r{twiceX - cx, cy - twiceY};
    return r.x == 0 && r.y == 0 ? Ray{1, 0} : r;
  };
  auto cross = [](Ray a, Ray b) { return a.x * b.y - a.y * b.x; };
  const Ray s = ray(Wide{2} * start.x, Wide{2} * start.y);
  const Ray e = ray(Wide{2} * end.x, Wide{2} * end.y);
  const Wide turn = cross(s, e);
  std::string picture = outline;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      char& pixel = picture[static_cast<std::size_t>(y * (w + 1) + x)];
      if (pixel != '#') continue;
      const Ray d = ray(Wide{2} * x + 1, Wide{2} * y + 1);
      const bool fromStart = cross(s, d) >= 0, toEnd = cross(d, e) >= 0;
      bool in;
      if (turn == 0 && s.x * e.x + s.y * e.y > 0) {
        in = true;
      } else if (turn > 0) {
        in = fromStart && toEnd;
      } else if (turn < 0) {
        in = fromStart || toEnd;
      } else {
        in = fromStart;
      }
      if (!in) pixel = '.';
    }
  }
  return picture;
}

// Far from the centre of a huge box the crosses of a pixel's direction with
// the rays need 64 bits and more: the pixels next to a ray are still told
// apart exactly. The ray through (9, 8) passes a hair beside the centre of
// pixel (9, 8) (its cross is -2 in a product of some 2^60).
TEST(ArcTest, HugeBoxesTellThePixelsBesideARayExactly) {
  const RECT box{-1296121029, -1296121029, 222379221, 222379221};
  const std::string outline = Outline(24, 24, box);
  ASSERT_NE(outline.find('#'), std::string::npos) << "the outline passes through the picture";
  const POINT rays[][2] = {{{9, 8}, {16, 0}},
                           {{16, 0}, {9, 8}},
                           {{9, 8}, {9, 8}},
                           {{0, 16}, {9, 8}},
                           {{9, 8}, {-1073741818, -1073741817}}};
  for (const auto& r : rays) {
    ExpectSamePicture(ArcPicture(24, 24, box, r[0], r[1]),
                      ExactArc(outline, 24, 24, box, r[0], r[1]),
                      "from " + std::to_string(r[0].x) + "," + std::to_string(r[0].y) + " to " +
                          std::to_string(r[1].x) + "," + std::to_string(r[1].y));
  }
}

}  // namespace
}  // namespace gfx_test
