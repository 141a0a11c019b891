// SPDX-License-Identifier: MIT
// The damage a surface context gathers: what TakeDamage reports after each
// kind of drawing call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/gfx/canvas.h"
#include "tests/support/rects.h"

namespace gfx_test {
namespace {

// Checks the rectangle that a surface context collects while it is drawn on and that TakeDamage
// returns and clears. The tests empty it first, draw, take it again and compare it with an
// expected box or with the pixels that really changed, found from snapshots before and after. Too
// little damage fails because a changed pixel lies outside it, too much because it exceeds the box
// a case allows. Copies are held to a stricter rule: their damage is the box around the pixels
// whose value changed.
constexpr int kWidth = 40;
constexpr int kHeight = 12;

// Right and bottom are exclusive, so equal edges already mean empty, as do inverted ones and
// RECT{}.
bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

using test_support::Show;

// Row by row without the border, so pixel (x, y) is at y * kWidth + x. The canvas has to be kWidth
// by kHeight.
std::vector<std::uint32_t> Snapshot(const Canvas& canvas) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(canvas.At(x, y));
  }
  return pixels;
}

// An empty box lies inside any other, which lets cases that draw nothing pass. The reverse does
// not hold: {4, 6, 5, 7} is not inside RECT{}, so a change without damage is caught.
bool Inside(const RECT& inner, const RECT& outer) {
  if (IsEmpty(inner)) return true;
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

struct DrawCase {
  const char* what;
  std::function<void(HDC)> draw;
  RECT bound;  // the damage lies inside it (and covers every changed pixel)
  bool exact;  // the damage is the bound itself
};

TEST(DamageTest, EachDrawingCallAddsTheBoxItMayHaveWritten) {
  const DrawCase cases[] = {
      {"FillRect: its box",
       [](HDC dc) {
         RECT r{2, 3, 7, 5};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       {2, 3, 7, 5},
       true},
      {"FillRect cut by the surface",
       [](HDC dc) {
         // Cut to the 40x12 surface, this leaves columns 0 to 3 and all rows.
         RECT r{-3, -2, 4, 100};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       {0, 0, 4, kHeight},
       true},
      {"FillRect with an empty box",
       [](HDC dc) {
         RECT r{5, 5, 5, 9};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       {},
       true},
      {"SetPixel: its point", [](HDC dc) { SetPixel(dc, 4, 6, kBlack); }, {4, 6, 5, 7}, true},
      {"SetPixel outside", [](HDC dc) { SetPixel(dc, -1, 6, kBlack); }, {}, true},
      {"Ellipse cut by the surface",
       [](HDC dc) {
         Tools tools(dc, kBlack, kRed);
         Ellipse(dc, -5, -4, 6, 8);
       },
       {0, 0, 6, 8},
       false},
      {"Ellipse with a null pen and brush",
       [](HDC dc) {
         // With neither pen nor brush no pixel is written, so the ellipse's box must not be
         // reported.
         HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
         HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
         Ellipse(dc, 1, 1, 9, 9);
         SelectObject(dc, pen);
         SelectObject(dc, brush);
       },
       {},
       true},
      {"LineTo down and left",
       [](HDC dc) {
         // The bound takes in both end points, and its exclusive edges lie one past the largest
         // coordinates: 30 + 1 and 9 + 1.
         MoveToEx(dc, 30, 2, nullptr);
         LineTo(dc, 21, 9);
       },
       {21, 2, 31, 10},
       false},
      {"Arc cut on the right",
       [](HDC dc) {
         Tools tools(dc, kBlack, kRed);
         // The centre is (40, 6), and the arc runs from the upper right over the top and down the
         // left side, so a good part of it falls on columns 30 to 39.
         Arc(dc, 30, 1, 50, 11, 50, 1, 30, 11);
       },
       {30, 1, kWidth, 11},
       false},
      {"FillRgn of a triangle sticking out below",
       [](HDC dc) {
         // The bound is generous on the right: the triangle reaches column 20 only at row 30, far
         // below the surface.
         const POINT points[] = {{10, 4}, {20, 30}, {3, 30}};
         HRGN region = CreatePolygonRgn(points, 3, WINDING);
         FillRgn(dc, region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         DeleteObject(region);
       },
       {3, 4, 21, kHeight},
       false},
  };
  for (const DrawCase& c : cases) {
    Canvas canvas(kWidth, kHeight);
    // Discards whatever the new context already holds, so that only the case's own drawing counts.
    gfx::TakeDamage(canvas.dc());
    const std::vector<std::uint32_t> before = Snapshot(canvas);
    c.draw(canvas.dc());
    const RECT damage = gfx::TakeDamage(canvas.dc());
    const RECT changed = test_support::ChangedBox(before, Snapshot(canvas), kWidth);
    if (c.exact) {
      EXPECT_EQ(Show(damage), Show(c.bound)) << c.what;
    } else {
      // Without this a case that drew nothing would pass, since an empty change lies inside any
      // damage.
      EXPECT_FALSE(IsEmpty(changed)) << c.what << ": the case should draw something";
      EXPECT_TRUE(Inside(damage, c.bound)) << c.what << ": " << Show(damage);
    }
    EXPECT_TRUE(Inside(changed, damage))
        << c.what << ": changed " << Show(changed) << ", damage " << Show(damage);
  }
}

TEST(DamageTest, TakeDamageClearsAndBoxesAddUp) {
  Canvas canvas(kWidth, kHeight);
  gfx::TakeDamage(canvas.dc());
  EXPECT_EQ(Show(gfx::TakeDamage(canvas.dc())), Show(RECT{})) << "nothing drawn";
  SetPixel(canvas.dc(), 3, 2, kBlack);
  SetPixel(canvas.dc(), 30, 9, kBlack);
  // The points give {3, 2, 4, 3} and {30, 9, 31, 10}. A context keeps one box around both rather
  // than a list.
  EXPECT_EQ(Show(gfx::TakeDamage(canvas.dc())), Show(RECT{3, 2, 31, 10}));
  EXPECT_EQ(Show(gfx::TakeDamage(canvas.dc())), Show(RECT{})) << "taken: cleared";
}

TEST(DamageTest, MemoryContextsHaveNone) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 8, 8);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT r{0, 0, 8, 8};
  // A new bitmap is black, so this fill does change pixels, and the damage has to stay empty all
  // the same.
  FillRect(memory, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(Show(gfx::TakeDamage(memory)), Show(RECT{}));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// The damage is compared exactly. It is in destination coordinates, whereas the changed points are
// in those of the source.
struct BlitCase {
  const char* what;
  std::vector<POINT> changed;  // source pixels that differ from the destination
  int x, y;                    // where the source goes
  RECT damage;
};

// The source is a white memory bitmap with a few black pixels; the
// destination starts white, so only those pixels differ.
TEST(DamageTest, BitBltAddsOnlyThePixelsItChanged) {
  const BlitCase cases[] = {
      {"identical content", {}, 0, 0, {}},
      {"one pixel", {{7, 3}}, 0, 0, {7, 3, 8, 4}},
      {"two pixels far apart", {{1, 1}, {38, 10}}, 0, 0, {1, 1, 39, 11}},
      {"first and last column of one row", {{0, 5}, {39, 5}}, 0, 0, {0, 5, 40, 6}},
      {"either side of a 16-pixel boundary", {{15, 2}, {16, 7}}, 0, 0, {15, 2, 17, 8}},
      {"shifted copy", {{0, 0}}, 5, 2, {5, 2, 6, 3}},
  };
  for (const BlitCase& c : cases) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, kWidth, kHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, kWidth, kHeight};
    // New bitmaps start black; without this fill nearly every pixel would differ from the white
    // canvas.
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (POINT p : c.changed) SetPixel(memory, p.x, p.y, kBlack);
    Canvas canvas(kWidth, kHeight);
    gfx::TakeDamage(canvas.dc());

    // The size is that of the whole source even when it is shifted, so the copy at 5,2 is cut on
    // the right and below. Its one black pixel, (0, 0), lands on (5, 2), hence {5, 2, 6, 3}.
    BitBlt(canvas.dc(), c.x, c.y, kWidth, kHeight, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(Show(gfx::TakeDamage(canvas.dc())), Show(c.damage)) << c.what;
    // Starts at the copy's corner, as the strips above and to the left receive nothing from the
    // source.
    for (int y = c.y; y < kHeight; ++y) {
      for (int x = c.x; x < kWidth; ++x) {
        ASSERT_EQ(canvas.At(x, y), gfx::PixelFromColor(ColorAt(memory, x - c.x, y - c.y)))
            << c.what << " at " << x << "," << y;
      }
    }
    EXPECT_TRUE(canvas.BorderIntact()) << c.what;
    // The canvas now equals the source wherever the copy reaches, so the same call has nothing
    // left to change.
    BitBlt(canvas.dc(), c.x, c.y, kWidth, kHeight, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(Show(gfx::TakeDamage(canvas.dc())), Show(RECT{})) << c.what << ": copied again";
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
}

// A surface copied onto itself, shifted down and right: the overlap must be
// read before it is written, and the damage is where the picture moved to.
TEST(DamageTest, BitBltOntoItselfCopiesAndReportsTheChange) {
  Canvas canvas(kWidth, kHeight);
  SetPixel(canvas.dc(), 2, 1, kBlack);
  SetPixel(canvas.dc(), 3, 2, kRed);
  gfx::TakeDamage(canvas.dc());
  BitBlt(canvas.dc(), 1, 1, 10, 6, canvas.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.At(3, 2), gfx::PixelFromColor(kBlack));
  // Copied from the top down in place, black would have replaced the red at (3, 2) before it was
  // read, and (4, 3) would be black too.
  EXPECT_EQ(canvas.At(4, 3), gfx::PixelFromColor(kRed));
  EXPECT_EQ(canvas.At(2, 1), gfx::PixelFromColor(kWhite));
  // The changed pixels are (2, 1), now white, (3, 2), from red to black, and (4, 3), now red; the
  // box around them is {2, 1, 5, 4}.
  EXPECT_EQ(Show(gfx::TakeDamage(canvas.dc())), Show(RECT{2, 1, 5, 4}));
}

}  // namespace
}  // namespace gfx_test
