// FillRect and single pixels.
#include <gtest/gtest.h>

#include <climits>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

struct FillCase {
  const char* what;
  RECT box;
  std::string picture;
};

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
    EXPECT_TRUE(FillRect(canvas.dc(), &c.box, red)) << c.what;
    ExpectPicture(canvas, c.picture, c.what);
    EXPECT_TRUE(canvas.BorderIntact()) << c.what;
  }
  DeleteObject(red);
}

TEST(FillRectTest, FailsWithoutBoxOrBrushAndLeavesPixels) {
  Canvas canvas(3, 2);
  const RECT all{0, 0, 3, 2};
  HBRUSH red = CreateSolidBrush(kRed);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  EXPECT_FALSE(FillRect(canvas.dc(), nullptr, red));
  EXPECT_FALSE(FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(pen)));
  EXPECT_FALSE(FillRect(nullptr, &all, red));
  EXPECT_TRUE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  ExpectPicture(canvas, Rows({"...", "..."}), "nothing filled");
  DeleteObject(pen);
  DeleteObject(red);
}

TEST(PixelTest, SetPixelSetsOnePixelAndGetPixelReadsItBack) {
  Canvas canvas(4, 3);
  EXPECT_EQ(SetPixel(canvas.dc(), 2, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(2, 1), 0x010203u) << "stored as 0x00RRGGBB";
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kWhite);
}

TEST(PixelTest, OutsideThePictureNothingIsSetOrRead) {
  Canvas canvas(4, 3);
  const POINT outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MIN}, {INT_MAX, 1}};
  for (const POINT& p : outside) {
    EXPECT_EQ(SetPixel(canvas.dc(), p.x, p.y, kBlack), CLR_INVALID) << p.x << "," << p.y;
    EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
  }
  EXPECT_EQ(SetPixel(nullptr, 0, 0, kBlack), CLR_INVALID);
  ExpectPicture(canvas, Rows({"....", "....", "...."}), "untouched");
  EXPECT_TRUE(canvas.BorderIntact());
}

}  // namespace
}  // namespace gfx_test
