// SPDX-License-Identifier: MIT
// Ellipse: the outline in the pen, the inside in the brush, the figure
// inside its box and symmetric.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

struct EllipseCase {
  const char* what;
  RECT box;
  std::string picture;
};

// Black pen ('#'), red brush ('o').
TEST(EllipseTest, DrawsTheseSmallEllipses) {
  // clang-format off
  const EllipseCase cases[] = {
      {"8x8 circle", {0, 0, 8, 8}, Rows({"..####..",
                                        ".#oooo#.",
                                        "#oooooo#",
                                        "#oooooo#",
                                        "#oooooo#",
                                        "#oooooo#",
                                        ".#oooo#.",
                                        "..####.."})},
      {"odd 7x5, offset", {1, 2, 8, 7}, Rows({"........",
                                             "........",
                                             "...###..",
                                             ".##ooo##",
                                             ".#ooooo#",
                                             ".##ooo##",
                                             "...###..",
                                             "........"})},
      {"wide 8x4", {0, 2, 8, 6}, Rows({"........",
                                      "........",
                                      ".######.",
                                      "#oooooo#",
                                      "#oooooo#",
                                      ".######.",
                                      "........",
                                      "........"})},
      {"1 wide", {3, 1, 4, 7}, Rows({"........",
                                    "...#....",
                                    "...#....",
                                    "...#....",
                                    "...#....",
                                    "...#....",
                                    "...#....",
                                    "........"})},
      {"1 tall", {1, 4, 7, 5}, Rows({"........",
                                    "........",
                                    "........",
                                    "........",
                                    ".######.",
                                    "........",
                                    "........",
                                    "........"})},
      {"2x2", {6, 6, 8, 8}, Rows({"........",
                                 "........",
                                 "........",
                                 "........",
                                 "........",
                                 "........",
                                 "......##",
                                 "......##"})},
      {"empty: right == left", {4, 0, 4, 8}, Rows({"........", "........", "........", "........",
                                                 "........", "........", "........", "........"})},
      {"empty: upside down", {0, 8, 8, 0}, Rows({"........", "........", "........", "........",
                                                "........", "........", "........", "........"})},
  };
  // clang-format on
  for (const EllipseCase& c : cases) {
    Canvas canvas(8, 8);
    Tools tools(canvas.dc(), kBlack, kRed);
    EXPECT_TRUE(Ellipse(canvas.dc(), c.box.left, c.box.top, c.box.right, c.box.bottom)) << c.what;
    ExpectPicture(canvas, c.picture, c.what);
  }
}

// Properties of every box up to 24x24, at an odd offset: nothing outside
// the box, symmetric about both of its axes, touching all four of its
// sides, outline pixels have an uncovered 4-neighbour and inside pixels
// none.
TEST(EllipseTest, EveryBoxGivesASymmetricFigureThatFillsItsBoxAndStaysInside) {
  constexpr int kLeft = 3, kTop = 2;
  for (int w = 1; w <= 24; ++w) {
    for (int h = 1; h <= 24; ++h) {
      Canvas canvas(30, 30);
      Tools tools(canvas.dc(), kBlack, kRed);
      Ellipse(canvas.dc(), kLeft, kTop, kLeft + w, kTop + h);
      const std::string picture = canvas.Picture();
      auto letter = [&](int x, int y) { return picture[static_cast<std::size_t>(y * 31 + x)]; };
      auto covered = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 30 && y < 30 && letter(x, y) != '.';
      };
      bool touches[4] = {};
      for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
          const char c = letter(x, y);
          const bool inBox = x >= kLeft && y >= kTop && x < kLeft + w && y < kTop + h;
          ASSERT_TRUE(inBox || c == '.') << w << "x" << h << " outside at " << x << "," << y;
          if (!inBox) continue;
          const int mx = 2 * kLeft + w - 1 - x, my = 2 * kTop + h - 1 - y;
          ASSERT_EQ(c, letter(mx, y)) << w << "x" << h << " left-right at " << x << "," << y;
          ASSERT_EQ(c, letter(x, my)) << w << "x" << h << " up-down at " << x << "," << y;
          if (c == '.') continue;
          touches[0] |= x == kLeft, touches[1] |= x == kLeft + w - 1;
          touches[2] |= y == kTop, touches[3] |= y == kTop + h - 1;
          const bool open =
              !covered(x - 1, y) || !covered(x + 1, y) || !covered(x, y - 1) || !covered(x, y + 1);
          ASSERT_EQ(c == '#', open) << w << "x" << h << " at " << x << "," << y;
        }
      }
      EXPECT_TRUE(touches[0] && touches[1] && touches[2] && touches[3]) << w << "x" << h;
    }
  }
}

// A figure is the same wherever it is drawn and however much of it is cut
// off: the rows of a box that lies wholly in the picture (whose runs are
// worked out once per shape and kept) match those of the same box drawn
// half outside the picture (worked out as they are walked), for Ellipse and
// Arc, at sizes around the largest shape that is kept.
TEST(EllipseTest, FigureIsTheSameWholeOrCutOff) {
  const int sizes[][2] = {{1, 1},    {2, 3},    {7, 5},   {8, 8},     {13, 20},
                          {20, 13},  {40, 20},  {31, 33}, {140, 140}, {60, 255},
                          {60, 256}, {60, 257}, {9, 258}, {300, 3}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    Canvas whole(w + 4, h + 4), cut(w + 4, (h + 1) / 2 + 2);
    for (Canvas* canvas : {&whole, &cut}) {
      Tools tools(canvas->dc(), kBlack, kRed);
      // In `cut`, the top half of the box lies above the picture.
      const int top = canvas == &whole ? 2 : -(h / 2);
      Ellipse(canvas->dc(), 2, top, 2 + w, top + h);
      Arc(canvas->dc(), 2, top, 2 + w, top + h, 2, top + h / 3, 2 + w, top + h / 2);
    }
    const std::string a = whole.Picture(), b = cut.Picture();
    const std::size_t line = static_cast<std::size_t>(w + 5);
    // Row r of `cut` is row r + h / 2 + 2 of `whole`, for the rows both show.
    for (int r = 0; r < cut.height(); ++r) {
      const int wholeRow = r + h / 2 + 2;
      if (wholeRow >= whole.height()) break;
      ASSERT_EQ(b.substr(static_cast<std::size_t>(r) * line, line),
                a.substr(static_cast<std::size_t>(wholeRow) * line, line))
          << w << "x" << h << " row " << r;
    }
    EXPECT_TRUE(whole.BorderIntact() && cut.BorderIntact()) << w << "x" << h;
  }
}

TEST(EllipseTest, LargeCircleCoversAboutPiRSquared) {
  Canvas canvas(140, 140);
  Tools tools(canvas.dc(), kBlack, kRed);
  Ellipse(canvas.dc(), 0, 0, 140, 140);
  int covered = 0;
  for (char c : canvas.Picture()) covered += c == '#' || c == 'o';
  EXPECT_NEAR(covered, 3.14159265 * 70 * 70, 70 * 4) << "within about two rings of pixels";
}

TEST(EllipseTest, NullPenAndNullBrushLeaveTheirPartsAndCurrentPositionStays) {
  Canvas canvas(8, 8);
  canvas.Clear(kBlue);
  HGDIOBJ oldPen = SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  MoveToEx(canvas.dc(), 5, 6, nullptr);
  Ellipse(canvas.dc(), 0, 0, 8, 8);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  Ellipse(canvas.dc(), 0, 0, 8, 8);
  // Everything covered is now black: the inside from the first call, the
  // outline from the second; the corners keep their blue.
  ExpectPicture(canvas,
                Rows({"bb####bb", "b######b", "########", "########", "########", "########",
                      "b######b", "bb####bb"}),
                "inside from the brush, outline from the pen");
  const POINT at = PositionOf(canvas.dc());
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 6);
  SelectObject(canvas.dc(), oldPen);
  SelectObject(canvas.dc(), oldBrush);
}

}  // namespace
}  // namespace gfx_test

namespace gfx_test {
namespace {

// True when pixel point (x, y) of a box is, in its column or in its row,
// the pixel nearest the ellipse that fits the box, on its side of the centre.
bool NearestInColumnOrRow(int w, int h, int x, int y) {
  const double a = (w - 1) / 2.0, b = (h - 1) / 2.0;
  const double u = (x - a) / a, v = (y - b) / b;
  const double curveY = b + (y < b ? -1 : 1) * b * std::sqrt(std::max(0.0, 1 - u * u));
  const double curveX = a + (x < a ? -1 : 1) * a * std::sqrt(std::max(0.0, 1 - v * v));
  return std::abs(y - curveY) <= 0.5 + 1e-9 || std::abs(x - curveX) <= 0.5 + 1e-9;
}

// Over a table of boxes (odd and even, 1 x N, 2 x N, flat, large): the
// outline drawn alone is closed (the background reached from outside, 4
// neighbours at a time, leaves exactly the filled figure's inside), one
// pixel thin (no 2x2 block of it), and each of its pixels the one nearest
// the ideal curve in its column or its row; the inside
// meets the outline with no gap; nothing is painted outside the box.
TEST(EllipseTest, OutlineIsThinClosedAndNearTheCurveAndTheInsideMeetsIt) {
  const int boxes[][2] = {{1, 1},   {1, 6},    {6, 1},     {2, 2},     {2, 9},   {9, 2},
                          {3, 3},   {3, 10},   {10, 3},    {16, 3},    {4, 4},   {4, 7},
                          {5, 5},   {6, 6},    {7, 5},     {8, 8},     {9, 9},   {10, 10},
                          {11, 11}, {12, 5},   {13, 13},   {20, 20},   {21, 21}, {40, 20},
                          {61, 37}, {100, 60}, {140, 140}, {141, 141}, {200, 31}};
  const int m = 2;
  for (const auto& b : boxes) {
    const int w = b[0], h = b[1];
    const std::string what = std::to_string(w) + "x" + std::to_string(h);
    const int cw = w + 2 * m, ch = h + 2 * m;
    Canvas filled(cw, ch), outline(cw, ch);
    {
      Tools tools(filled.dc(), kBlack, kRed);
      Ellipse(filled.dc(), m, m, m + w, m + h);
    }
    {
      Tools tools(outline.dc(), kBlack, kRed);
      SelectObject(outline.dc(), GetStockObject(NULL_BRUSH));
      Ellipse(outline.dc(), m, m, m + w, m + h);
      SelectObject(outline.dc(), tools.brush);
    }
    EXPECT_TRUE(filled.BorderIntact()) << what;
    EXPECT_TRUE(outline.BorderIntact()) << what;
    const std::uint32_t pen = gfx::PixelFromColor(kBlack), brush = gfx::PixelFromColor(kRed);
    // The background reached from the canvas's edge.
    std::vector<char> reached(static_cast<std::size_t>(cw * ch), 0);
    std::vector<std::pair<int, int>> todo;
    for (int x = 0; x < cw; ++x) todo.push_back({x, 0}), todo.push_back({x, ch - 1});
    for (int y = 0; y < ch; ++y) todo.push_back({0, y}), todo.push_back({cw - 1, y});
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      if (x < 0 || y < 0 || x >= cw || y >= ch) continue;
      char& r = reached[static_cast<std::size_t>(y * cw + x)];
      if (r || outline.At(x, y) == pen) continue;
      r = 1;
      todo.push_back({x + 1, y}), todo.push_back({x - 1, y});
      todo.push_back({x, y + 1}), todo.push_back({x, y - 1});
    }
    for (int y = 0; y < ch; ++y) {
      for (int x = 0; x < cw; ++x) {
        const bool inBox = x >= m && y >= m && x < m + w && y < m + h;
        const bool isPen = outline.At(x, y) == pen;
        ASSERT_EQ(filled.At(x, y) == pen, isPen)
            << what << ": the outline differs at " << x << "," << y;
        ASSERT_TRUE(inBox || !isPen) << what << ": outside the box at " << x << "," << y;
        const bool enclosed = !isPen && !reached[static_cast<std::size_t>(y * cw + x)];
        ASSERT_EQ(filled.At(x, y) == brush, enclosed)
            << what << ": inside and outline do not meet at " << x << "," << y << "\n"
            << filled.Picture();
        if (isPen && w > 2 && h > 2) {
          EXPECT_TRUE(NearestInColumnOrRow(w, h, x - m, y - m))
              << what << ": off the curve at " << x << "," << y << "\n"
              << outline.Picture();
        }
        if (w > 2 && h > 2 && x + 1 < cw && y + 1 < ch) {
          const bool block = isPen && outline.At(x + 1, y) == pen && outline.At(x, y + 1) == pen &&
                             outline.At(x + 1, y + 1) == pen;
          EXPECT_FALSE(block) << what << ": outline two pixels thick at " << x << "," << y;
        }
      }
    }
    // Closed: it touches all four sides of its box.
    bool sides[4] = {};
    for (int i = 0; i < w; ++i)
      sides[0] |= outline.At(m + i, m) == pen, sides[1] |= outline.At(m + i, m + h - 1) == pen;
    for (int j = 0; j < h; ++j)
      sides[2] |= outline.At(m, m + j) == pen, sides[3] |= outline.At(m + w - 1, m + j) == pen;
    EXPECT_TRUE(sides[0] && sides[1] && sides[2] && sides[3]) << what;
  }
}

}  // namespace
}  // namespace gfx_test
