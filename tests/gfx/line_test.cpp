// SPDX-License-Identifier: MIT
// MoveToEx and LineTo: first pixel in, last out, the tie rules, clipping.
#include <gtest/gtest.h>

#include <climits>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

// One row of the table below: `from` is set with MoveToEx, `to` is handed to LineTo, and `picture`
// is the whole 8x5 canvas expected afterwards. Either point may lie outside the canvas.
struct LineCase {
  const char* what;
  POINT from, to;
  std::string picture;
};

// The longer axis advances one pixel at a time and the other coordinate is rounded, an exact half
// going to the smaller value whichever way the line runs. From (0, 0) to (4, 2), x = 1 gives y =
// 0.5, drawn at 0, and x = 3 gives 1.5, drawn at 1. Drawn back, those two pixels are the same and
// just the omitted end changes: (0, 0) is missing and (4, 2) is there. In the last row each
// coordinate difference is 2^32 - 1, more than an int holds.
TEST(LineToTest, DrawsFromTheCurrentPositionUpToButNotIncludingThePoint) {
  // clang-format off
  const LineCase cases[] = {
      {"horizontal", {1, 1}, {6, 1}, Rows({"........",
                                          ".#####..",
                                          "........",
                                          "........",
                                          "........"})},
      {"leftwards", {6, 1}, {1, 1}, Rows({"........",
                                         "..#####.",
                                         "........",
                                         "........",
                                         "........"})},
      {"vertical up", {2, 4}, {2, 0}, Rows({"........",
                                           "..#.....",
                                           "..#.....",
                                           "..#.....",
                                           "..#....."})},
      {"diagonal", {0, 0}, {4, 4}, Rows({"#.......",
                                        ".#......",
                                        "..#.....",
                                        "...#....",
                                        "........"})},
      {"shallow: one per column", {0, 0}, {7, 3}, Rows({"##......",
                                                       "..##....",
                                                       "....##..",
                                                       "......#.",
                                                       "........"})},
      {"x-major ties take the smaller y", {0, 0}, {4, 2}, Rows({"##......",
                                                               "..##....",
                                                               "........",
                                                               "........",
                                                               "........"})},
      {"the same, drawn back", {4, 2}, {0, 0}, Rows({".#......",
                                                    "..##....",
                                                    "....#...",
                                                    "........",
                                                    "........"})},
      {"y-major ties take the smaller x", {0, 0}, {2, 4}, Rows({"#.......",
                                                               "#.......",
                                                               ".#......",
                                                               ".#......",
                                                               "........"})},
      {"a tie mid-line", {0, 1}, {6, 2}, Rows({"........",
                                              "####....",
                                              "....##..",
                                              "........",
                                              "........"})},
      {"zero length draws nothing", {3, 3}, {3, 3}, Rows({"........",
                                                         "........",
                                                         "........",
                                                         "........",
                                                         "........"})},
      {"from far outside", {-100, -49}, {100, 51}, Rows({"........",
                                                        "##......",
                                                        "..##....",
                                                        "....##..",
                                                        "......##"})},
      {"corner to corner of the plane", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
       Rows({"#.......",
             ".#......",
             "..#.....",
             "...#....",
             "....#..."})},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    Canvas canvas(8, 5);
    // LineTo takes its start from the DC's current position, so this has to come first.
    MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y)) << c.what;
    ExpectPicture(canvas, c.picture, c.what);
    EXPECT_TRUE(canvas.BorderIntact()) << c.what;
    // The position becomes the end point even though that pixel is left out, and also when it lies
    // outside the canvas or the line has no length.
    const POINT at = PositionOf(canvas.dc());
    EXPECT_EQ(at.x, c.to.x) << c.what;
    EXPECT_EQ(at.y, c.to.y) << c.what;
  }
}

// Each LineTo leaves out its end pixel, and the next one starts on it: (8, 0) comes from the
// second line and (4, 7) from the third. The third leaves out (0, 0), which the first has already
// drawn, so the outline has no gap.
TEST(LineToTest, ClosedPolylineDrawsEveryVertexOnce) {
  Canvas canvas(9, 8);
  Tools tools(canvas.dc(), kRed, kRed);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 8, 0);
  LineTo(canvas.dc(), 4, 7);
  LineTo(canvas.dc(), 0, 0);
  ExpectPicture(canvas,
                Rows({"ooooooooo", ".o.....o.", ".o.....o.", "..o...o..", "..o...o..", "...o.o...",
                      "...o.o...", "....o...."}),
                "triangle outline, flat side up");
}

// A line cut by the picture's edge shows exactly the pixels that the same
// line shows on a picture large enough to hold it.
TEST(LineToTest, ClippedLineMatchesTheUnclippedOne) {
  // A fixed seed gives the same 300 lines on every run, so a failure can be repeated. Being
  // unsigned, it wraps around without undefined behaviour.
  std::uint32_t seed = 12345;
  // Gives values from -range/2 to range/2 - 1 for an even range, so next(160) runs from -80 to 79.
  // The lowest 8 bits are dropped because they repeat after few steps in a generator of this kind.
  // The cast to int comes before the subtraction; in unsigned arithmetic the result could not go
  // negative.
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range)) - range / 2;
  };
  for (int i = 0; i < 300; ++i) {
    // Braces evaluate their items from left to right, so the draws land in the same coordinates
    // with every compiler.
    const POINT a{next(160), next(160)}, b{next(160), next(160)};
    // Shifted by 85, the coordinates run from 5 to 164 and fit in the 170x170 canvas, so nothing
    // is cut there. The small canvas is the 10x7 window whose top left corner is (85, 85) in the
    // large one.
    Canvas large(170, 170), small(10, 7);
    MoveToEx(large.dc(), a.x + 85, a.y + 85, nullptr);
    LineTo(large.dc(), b.x + 85, b.y + 85);
    MoveToEx(small.dc(), a.x, a.y, nullptr);
    LineTo(small.dc(), b.x, b.y);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 10; ++x) {
        // A shift by whole pixels changes neither the slope nor the ties, so the two must agree
        // pixel by pixel; a cut line that restarted its rounding at the edge would drift from the
        // other.
        ASSERT_EQ(small.At(x, y), large.At(x + 85, y + 85))
            << "line " << a.x << "," << a.y << " to " << b.x << "," << b.y << " at " << x << ","
            << y;
      }
    }
    ASSERT_TRUE(small.BorderIntact());
  }
}

TEST(LineToTest, NullPenDrawsNothingButStillMoves) {
  Canvas canvas(4, 2);
  HGDIOBJ old = SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  // Drawing nothing still counts as success, and the position moves as with a visible pen, so
  // later lines start where they should.
  EXPECT_TRUE(LineTo(canvas.dc(), 3, 1));
  ExpectPicture(canvas, Rows({"....", "...."}), "nothing drawn");
  const POINT at = PositionOf(canvas.dc());
  EXPECT_EQ(at.x, 3);
  // The pen the canvas came with goes back in before the canvas is destroyed.
  SelectObject(canvas.dc(), old);
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
}

}  // namespace
}  // namespace gfx_test
