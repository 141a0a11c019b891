// SPDX-License-Identifier: MIT
// FillRect and single pixels.
#include <gtest/gtest.h>

#include <climits>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

// One row of the table below: `box` goes to FillRect on a new 6x4 canvas, `picture` is the whole
// canvas expected afterwards, one letter per pixel ('o' red, '.' still background), and `what`
// names the case in failure messages.
struct FillCase {
  const char* what;
  RECT box;
  std::string picture;
};

// The right column and the bottom row are excluded, so {1, 1, 4, 3} paints columns 1 to 3 of rows
// 1 and 2, six pixels. Cutting at the canvas edge keeps the rest of the box in place: {-3, -2, 2,
// 1} leaves columns 0 and 1 of row 0. With INT_MIN and INT_MAX as sides, right - left does not fit
// in an int, so those rows fail if the fill relies on that difference before cutting.
TEST(FillRectTest, FillsColumnsLeftToRightMinusOneAndRowsTopToBottomMinusOne) {
  // clang-format off
  const FillCase cases[] = {
      {"inside", {1, 1, 4, 3}, Rows({"......",
                                     ".ooo..",
                                     ".ooo..",
                                     "......"})},
      {"one pixel", {5, 3, 6, 4}, Rows({"......",
                                        "......",
                                        "......",
                                        ".....o"})},
      {"empty: right == left", {2, 0, 2, 4}, Rows({"......", "......", "......", "......"})},
      {"empty: bottom < top", {0, 3, 6, 1}, Rows({"......", "......", "......", "......"})},
      {"partly outside, top left", {-3, -2, 2, 1}, Rows({"oo....",
                                                        "......",
                                                        "......",
                                                        "......"})},
      {"partly outside, bottom right", {4, 2, 100, 100}, Rows({"......",
                                                              "......",
                                                              "....oo",
                                                              "....oo"})},
      {"wholly outside", {6, 0, 9, 4}, Rows({"......", "......", "......", "......"})},
      {"covers everything", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Rows({"oooooo",
                                                                        "oooooo",
                                                                        "oooooo",
                                                                        "oooooo"})},
      {"extreme but empty", {INT_MAX, INT_MIN, INT_MIN, INT_MAX}, Rows({"......", "......",
                                                                        "......", "......"})},
  };
  // clang-format on
  HBRUSH red = CreateSolidBrush(kRed);
  for (const FillCase& c : cases) {
    Canvas canvas(6, 4);
    // Success is expected for the empty and the wholly outside boxes too: painting no pixel is not
    // a failure.
    EXPECT_TRUE(FillRect(canvas.dc(), &c.box, red)) << c.what;
    ExpectPicture(canvas, c.picture, c.what);
    // The picture shows the canvas's own pixels, so a write past its edge needs this separate
    // check.
    EXPECT_TRUE(canvas.BorderIntact()) << c.what;
  }
  DeleteObject(red);
}

// Rows long and short, at every alignment, in a surface whose rows have
// gaps between them (one run per row) and in a bitmap whose rows have none
// (one run for the whole box when it spans the width).
TEST(FillRectTest, LongRowsFillExactlyTheirColumns) {
  // Columns from `left` up to but not including `right`; the row is fixed at 1 in the loop below.
  struct Span {
    int left, right;
  };
  // Widths cluster around 255 and 256 from differing start columns: {1, 256} is 255 wide, {3, 259}
  // is 256, {6, 517} is 511, {9, 10} a single pixel. {-5, 800} sticks out on both sides and must
  // come out as the full 720.
  const Span spans[] = {{0, 720}, {1, 256}, {3, 259}, {5, 260}, {2, 257}, {7, 300},
                        {0, 255}, {6, 517}, {9, 10},  {4, 719}, {-5, 800}};
  HBRUSH red = CreateSolidBrush(kRed);
  for (const Span& span : spans) {
    // Three rows with the box in the middle one, so a run that is too long or starts in the wrong
    // row shows up in row 0 or row 2.
    Canvas canvas(720, 3);
    const RECT box{span.left, 1, span.right, 2};
    ASSERT_TRUE(FillRect(canvas.dc(), &box, red));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 720; ++x) {
        // x stays within 0 to 719, so the span that sticks out needs no clamping here.
        const bool in = y == 1 && x >= span.left && x < span.right;
        ASSERT_EQ(canvas.At(x, y), in ? 0xFF0000u : 0xFFFFFFu)
            << span.left << ".." << span.right << " at " << x << "," << y;
      }
    }
    EXPECT_TRUE(canvas.BorderIntact()) << span.left << ".." << span.right;
  }
  // A bitmap: whole rows make one run; a box narrower than the bitmap does
  // not.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 333, 5);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Between them the boxes cover everything but pixel (332, 4). The first spans the full width
  // over rows 1 to 3, the second does so once cut to the bitmap, and the third stops one column
  // short, so treating it as a whole row would paint that last pixel.
  const RECT boxes[] = {{0, 1, 333, 4}, {-1, 0, 400, 1}, {0, 4, 332, 5}};
  for (const RECT& box : boxes) ASSERT_TRUE(FillRect(dc, &box, red));
  // Pixels are read straight from the surface while the bitmap is still selected into `dc`;
  // `stride` counts pixels, not bytes, in the index below.
  const gfx::Surface s = gfx::SurfaceOf(dc);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 333; ++x) {
      // False for (332, 4) alone, which must still hold the 0 it had before the fills.
      const bool in = y < 4 || x < 332;
      ASSERT_EQ(s.pixels[y * s.stride + x], in ? 0xFF0000u : 0u) << x << "," << y;
    }
  }
  // GDI does not delete a bitmap that is selected into a DC, so the old one goes back in first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteObject(red);
}

TEST(FillRectTest, FailsWithoutBoxOrBrushAndLeavesPixels) {
  Canvas canvas(3, 2);
  const RECT all{0, 0, 3, 2};
  HBRUSH red = CreateSolidBrush(kRed);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  EXPECT_FALSE(FillRect(canvas.dc(), nullptr, red));
  // The cast gets a pen handle past the compiler, so the kind of object has to be checked at run
  // time.
  EXPECT_FALSE(FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(pen)));
  EXPECT_FALSE(FillRect(nullptr, &all, red));
  // A null brush is a valid brush that paints nothing, hence success here, unlike the three calls
  // above.
  EXPECT_TRUE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  // All the calls share this canvas, so one look at the end covers them together.
  ExpectPicture(canvas, Rows({"...", "..."}), "nothing filled");
  DeleteObject(pen);
  DeleteObject(red);
}

TEST(PixelTest, SetPixelSetsOnePixel) {
  Canvas canvas(4, 3);
  // Three different channel values make a swap of red and blue visible: RGB(1, 2, 3) is 0x030201
  // as a COLORREF but 0x010203 as a stored pixel.
  EXPECT_EQ(SetPixel(canvas.dc(), 2, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(ColorAt(canvas.dc(), 2, 1), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(2, 1), 0x010203u) << "stored as 0x00RRGGBB";
  EXPECT_EQ(ColorAt(canvas.dc(), 1, 1), kWhite);
}

TEST(PixelTest, OutsideThePictureNothingIsSet) {
  Canvas canvas(4, 3);
  // One step past each of the four edges, then extreme coordinates, for which an offset worked out
  // before the range check could overflow.
  const POINT outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MIN}, {INT_MAX, 1}};
  for (const POINT& p : outside) {
    EXPECT_EQ(SetPixel(canvas.dc(), p.x, p.y, kBlack), CLR_INVALID) << p.x << "," << p.y;
  }
  EXPECT_EQ(SetPixel(nullptr, 0, 0, kBlack), CLR_INVALID);
  ExpectPicture(canvas, Rows({"....", "....", "...."}), "untouched");
  EXPECT_TRUE(canvas.BorderIntact());
}

}  // namespace
}  // namespace gfx_test
