// SPDX-License-Identifier: MIT
// Whatever the coordinates, no primitive writes outside its pixels.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

// Checks clipping in two ways: that drawing leaves the canary border alone, and that the part of a
// figure that is visible is the right part. The first test feeds these values, which mix the
// limits of int with numbers around the edges of an 8x6 picture, to the drawing calls in a
// repeatable random order. The second surrounds the picture with plane-sized figures. The last
// draws each entry of kFigures once uncut and then through many small windows, and compares the
// pixels with those of the uncut drawing.
constexpr int kValues[] = {INT_MIN, INT_MIN + 1, -1000000, -70, -1,      0,           1,
                           3,       7,           8,        9,   1000000, INT_MAX - 1, INT_MAX};

// A linear congruential generator with a fixed seed, so the sequence of draws repeats from run to
// run. The unsigned arithmetic wraps by definition, and the shift drops the low bits, which repeat
// after short periods in such a generator. The first call leaves seed_ at 131874305; shifted that
// is 515134, and modulo 14 it is 4, which picks -1.
class Picker {
 public:
  int Next() {
    seed_ = seed_ * 1103515245u + 12345u;
    return kValues[(seed_ >> 8) % (sizeof kValues / sizeof kValues[0])];
  }

 private:
  std::uint32_t seed_ = 2024;
};

TEST(ClippingTest, NoPrimitiveWritesOutsideItsPixels) {
  Picker pick;
  Canvas canvas(8, 6), source(5, 4);
  Tools tools(canvas.dc(), kBlack, kRed);
  for (int i = 0; i < 3000; ++i) {
    // The corners are used as drawn, without sorting, so boxes that are inverted, empty or wider
    // than an int can express all come up. Adding or removing a draw changes what the later rounds
    // get.
    const int a = pick.Next(), b = pick.Next(), c = pick.Next(), d = pick.Next();
    const RECT box{a, b, c, d};
    FillRect(canvas.dc(), &box, tools.brush);
    Ellipse(canvas.dc(), a, b, c, d);
    Arc(canvas.dc(), a, b, c, d, pick.Next(), pick.Next(), pick.Next(), pick.Next());
    MoveToEx(canvas.dc(), a, b, nullptr);
    LineTo(canvas.dc(), c, d);
    SetPixel(canvas.dc(), a, b, kBlue);
    BitBlt(canvas.dc(), a, b, c, d, source.dc(), pick.Next(), pick.Next(), SRCCOPY);
    // Between 0 and 5 points, so empty lists and polygons of fewer than three corners are tried
    // too.
    std::vector<POINT> points(static_cast<std::size_t>(i % 6));
    for (POINT& p : points) p = {pick.Next(), pick.Next()};
    HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()),
                                   i % 2 ? WINDING : ALTERNATE);
    FillRgn(canvas.dc(), region, tools.brush);
    // The answer is not checked; the call is here to run with the same coordinates.
    PtInRegion(region, a, b);
    DeleteObject(region);
    // Stops at the first bad round, because a damaged border stays damaged and would fail the
    // rounds after it as well.
    ASSERT_TRUE(canvas.BorderIntact()) << "after round " << i;
  }
}

TEST(ClippingTest, HugeFiguresAroundThePictureFillIt) {
  Canvas canvas(8, 6);
  Tools tools(canvas.dc(), kBlack, kRed);
  Ellipse(canvas.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  // The centre of that ellipse is (-0.5, -0.5): the picture lies deep inside.
  ExpectPicture(canvas,
                Rows({"oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"}),
                "inside of a plane-sized ellipse");
  // Equal start and end points ask for the whole outline. Arc has no fill, so the red left by the
  // ellipse has to stay as it is.
  Arc(canvas.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0);
  ExpectPicture(canvas,
                Rows({"oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"}),
                "its outline is far away");
  EXPECT_TRUE(canvas.BorderIntact());
}

// A figure drawn with every coordinate moved by (-dx, -dy), so that a
// canvas shows the window of the plane that starts at (dx, dy).
struct Figure {
  const char* what;
  // A plain function pointer, so the lambdas below cannot capture anything and take all they need
  // as arguments.
  void (*draw)(HDC dc, const Tools& tools, HDC source, int dx, int dy);
};

// The figures all lie inside (4, 4) .. (20, 20) of the plane.
const Figure kFigures[] = {
    {"FillRect",
     [](HDC dc, const Tools& t, HDC, int dx, int dy) {
       const RECT box{5 - dx, 6 - dy, 18 - dx, 17 - dy};
       FillRect(dc, &box, t.brush);
     }},
    {"Ellipse", [](HDC dc, const Tools&, HDC, int dx,
                   int dy) { Ellipse(dc, 4 - dx, 5 - dy, 19 - dx, 18 - dy); }},
    {"Ellipse, small and odd", [](HDC dc, const Tools&, HDC, int dx,
                                  int dy) { Ellipse(dc, 9 - dx, 8 - dy, 14 - dx, 13 - dy); }},
    {"Arc, part of the turn",
     [](HDC dc, const Tools&, HDC, int dx, int dy) {
       // The box's centre is (12, 11.5). The arc starts towards the upper right corner (20, 4),
       // runs counter-clockwise over the top and ends on the left, just below the axis.
       Arc(dc, 4 - dx, 4 - dy, 20 - dx, 19 - dy, 20 - dx, 4 - dy, 4 - dx, 12 - dy);
     }},
    {"Arc, the whole turn", [](HDC dc, const Tools&, HDC, int dx,
                               int dy) { Arc(dc, 5 - dx, 4 - dy, 18 - dx, 20 - dy, 0, 0, 0, 0); }},
    {"LineTo, every direction",
     [](HDC dc, const Tools&, HDC, int dx, int dy) {
       const POINT path[] = {{4, 5},  {19, 17}, {19, 4}, {5, 19}, {12, 4}, {12, 19},
                             {4, 12}, {20, 12}, {6, 20}, {17, 4}, {4, 5}};
       MoveToEx(dc, path[0].x - dx, path[0].y - dy, nullptr);
       // The loop begins with path[0], so its first line goes from that point to itself; each
       // later one starts where the last ended.
       for (const POINT& p : path) LineTo(dc, p.x - dx, p.y - dy);
     }},
    {"SetPixel",
     [](HDC dc, const Tools&, HDC, int dx, int dy) {
       for (int y = 4; y < 20; y += 3) {
         for (int x = 4 + y % 2; x < 20; x += 2) SetPixel(dc, x - dx, y - dy, kBlue);
       }
     }},
    {"BitBlt", [](HDC dc, const Tools&, HDC source, int dx,
                  int dy) { BitBlt(dc, 5 - dx, 4 - dy, 14, 15, source, 0, 0, SRCCOPY); }},
    {"FillRgn",
     [](HDC dc, const Tools& t, HDC, int dx, int dy) {
       // Tips and notches alternate, so some rows cross the star in two separate runs, such as
       // those between its two feet.
       const POINT star[] = {{12, 4},  {15, 11}, {20, 11}, {16, 15}, {18, 20},
                             {12, 17}, {6, 20},  {8, 15},  {4, 11},  {9, 11}};
       POINT moved[10];
       for (int i = 0; i < 10; ++i) moved[i] = {star[i].x - dx, star[i].y - dy};
       HRGN region = CreatePolygonRgn(moved, 10, ALTERNATE);
       FillRgn(dc, region, t.brush);
       DeleteObject(region);
     }},
};

// Every primitive, cut by any of the four edges of its target or by two at
// a corner, draws in the target exactly the pixels of the uncut figure
// that fall there.
TEST(ClippingTest, AWindowOntoAFigureShowsExactlyItsPixels) {
  Canvas source(16, 16);
  const COLORREF colours[] = {kRed, kBlue, kBlack, kWhite};
  for (int y = 0; y < 16; ++y) {
    // White is among the colours, so some copied pixels look undrawn. That does no harm, as both
    // sides of the comparison treat them alike.
    for (int x = 0; x < 16; ++x) SetPixel(source.dc(), x, y, colours[(x * 3 + y) % 4]);
  }
  // Window origins from wholly left of or above the figures to wholly
  // right of or below them: each edge of a window crosses each edge of a
  // figure somewhere.
  const int origins[] = {-3, 0, 2, 4, 5, 7, 10, 12, 14, 15, 17, 20};
  for (const Figure& figure : kFigures) {
    // 24x24 holds the figures with room to spare, so nothing is cut in this reference drawing.
    Canvas whole(24, 24);
    {
      Tools tools(whole.dc(), kBlack, kRed);
      figure.draw(whole.dc(), tools, source.dc(), 0, 0);
    }
    for (int oy : origins) {
      for (int ox : origins) {
        Canvas window(9, 7);
        {
          Tools tools(window.dc(), kBlack, kRed);
          figure.draw(window.dc(), tools, source.dc(), ox, oy);
        }
        std::string expected;
        for (int y = oy; y < oy + window.height(); ++y) {
          for (int x = ox; x < ox + window.width(); ++x) {
            // A window at -3 or 20 reaches past the reference canvas. No figure extends there, so
            // such pixels are expected to be white.
            const bool inWhole = x >= 0 && y >= 0 && x < whole.width() && y < whole.height();
            expected += inWhole && whole.At(x, y) != gfx::PixelFromColor(kWhite) ? '*' : '.';
          }
          expected += '\n';
        }
        std::string actual;
        for (int y = 0; y < window.height(); ++y) {
          for (int x = 0; x < window.width(); ++x) {
            const bool inWhole =
                ox + x >= 0 && oy + y >= 0 && ox + x < whole.width() && oy + y < whole.height();
            const std::uint32_t want =
                inWhole ? whole.At(ox + x, oy + y) : gfx::PixelFromColor(kWhite);
            // Letters show only drawn or not drawn, but the test is on the exact colour: a pixel
            // of the wrong colour becomes 'X', which does not occur in the expected picture.
            actual +=
                window.At(x, y) == want ? (want != gfx::PixelFromColor(kWhite) ? '*' : '.') : 'X';
          }
          actual += '\n';
        }
        ExpectSamePicture(actual, expected,
                          std::string(figure.what) + " through the window at " +
                              std::to_string(ox) + "," + std::to_string(oy));
        EXPECT_TRUE(window.BorderIntact()) << figure.what << " at " << ox << "," << oy;
      }
    }
  }
}

}  // namespace
}  // namespace gfx_test
