// SPDX-License-Identifier: MIT
// BitBlt SRCCOPY, clipped on both the source and the destination.
#include <gtest/gtest.h>

#include <climits>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

// A 4x3 source:  o b # o
//                b # o b
//                # o b #
void PaintSource(Canvas& source) {
  // The colour depends only on (x + y) % 3, so neighbours along a row or a column differ and a
  // copy that is off by one pixel sideways or down shows in the picture.
  const COLORREF colours[] = {kRed, kBlue, kBlack};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) SetPixel(source.dc(), x, y, colours[(x + y) % 3]);
  }
}

// x, y, width and height give the destination box, and xSource, ySource the source pixel that
// belongs at its upper left corner. The picture is the whole 6x5 destination afterwards; the
// source holds no white, so '.' marks a pixel the copy left alone.
struct BlitCase {
  const char* what;
  int x, y, width, height, xSource, ySource;
  std::string picture;
};

// Destination pixel (i, j) takes source pixel (i - x + xSource, j - y + ySource) if both exist.
// With the box at -2,-1 the first visible pixel, (0, 0), reads (2, 1), which is red because (2 +
// 1) % 3 is 0. In the case of the extreme offsets x + width does not fit an int, and still nothing
// may be copied.
TEST(BitBltTest, CopiesWhatLiesInsideBothSurfaces) {
  // clang-format off
  const BlitCase cases[] = {
      {"whole source at 1,1", 1, 1, 4, 3, 0, 0, Rows({"......",
                                                     ".ob#o.",
                                                     ".b#ob.",
                                                     ".#ob#.",
                                                     "......"})},
      {"part of the source", 0, 0, 2, 2, 2, 1, Rows({"ob....",
                                                    "b#....",
                                                    "......",
                                                    "......",
                                                    "......"})},
      {"destination cut on the left and top", -2, -1, 4, 3, 0, 0, Rows({"ob....",
                                                                       "b#....",
                                                                       "......",
                                                                       "......",
                                                                       "......"})},
      {"destination cut on the right and bottom", 4, 3, 4, 3, 0, 0, Rows({"......",
                                                                         "......",
                                                                         "......",
                                                                         "....ob",
                                                                         "....b#"})},
      {"source cut: outside the source stays", 0, 0, 6, 5, -1, -1, Rows({"......",
                                                                        ".ob#o.",
                                                                        ".b#ob.",
                                                                        ".#ob#.",
                                                                        "......"})},
      {"larger than both", INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, INT_MIN / 2, INT_MIN / 2,
       Rows({"ob#o..",
             "b#ob..",
             "#ob#..",
             "......",
             "......"})},
      {"zero width", 0, 0, 0, 3, 0, 0, Rows({"......", "......", "......", "......", "......"})},
      {"negative height", 0, 0, 4, -3, 0, 0, Rows({"......", "......", "......", "......",
                                                   "......"})},
      {"source wholly outside", 0, 0, 4, 3, 4, 0, Rows({"......", "......", "......", "......",
                                                       "......"})},
      {"extreme offsets", INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX,
       Rows({"......", "......", "......", "......", "......"})},
  };
  // clang-format on
  for (const BlitCase& c : cases) {
    Canvas source(4, 3), dest(6, 5);
    PaintSource(source);
    // Success is expected in each case, also where the width is zero, the height is negative or
    // the boxes miss the pixels altogether.
    EXPECT_TRUE(
        BitBlt(dest.dc(), c.x, c.y, c.width, c.height, source.dc(), c.xSource, c.ySource, SRCCOPY))
        << c.what;
    ExpectPicture(dest, c.picture, c.what);
    EXPECT_TRUE(dest.BorderIntact()) << c.what;
  }
}

// The two copies pull in opposite directions: moving down, an in-place copy has to take the lowest
// row first, and moving up the highest. An implementation with one fixed row order fails one of
// the two.
TEST(BitBltTest, OverlappingCopyWithinOneSurfaceReadsBeforeItWrites) {
  Canvas canvas(5, 4);
  // No shift of this pattern looks like itself, so a row overwritten before
  // it was read shows.
  const char* rows[] = {"bo##", "#bbo", "o#ob"};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const char c = rows[y][x];
      SetPixel(canvas.dc(), x, y, c == 'b' ? kBlue : c == 'o' ? kRed : kBlack);
    }
  }
  // Taken from the top down in place, row 1 would already read "#bo##" when its turn came, and row
  // 2 would end as "o#bo#" instead of "o#bbo".
  EXPECT_TRUE(BitBlt(canvas.dc(), 1, 1, 4, 3, canvas.dc(), 0, 0, SRCCOPY));
  ExpectPicture(canvas, Rows({"bo##.", "#bo##", "o#bbo", ".o#ob"}), "shifted right and down");
  // This starts from the result of the first copy, so column 4 and row 3, which lie outside the
  // 4x3 destination, keep what that copy left there.
  EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 4, 3, canvas.dc(), 1, 1, SRCCOPY));
  ExpectPicture(canvas, Rows({"bo##.", "#bbo#", "o#obo", ".o#ob"}), "and back up");
}

TEST(BitBltTest, MemoryBitmapToSurfaceAndRefusals) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 3, 2);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetPixel(memory, 2, 1, kRed);
  Canvas window(3, 2);
  EXPECT_TRUE(BitBlt(window.dc(), 0, 0, 3, 2, memory, 0, 0, SRCCOPY));
  ExpectPicture(window, Rows({"###", "##o"}), "a new bitmap is black");
  // The bitmap is black but for one red pixel, so on a white window a refused copy that wrote
  // anyway would show.
  window.Clear(kWhite);
  EXPECT_FALSE(BitBlt(window.dc(), 0, 0, 3, 2, memory, 0, 0, 0x00EE0086)) << "only SRCCOPY";
  EXPECT_FALSE(BitBlt(window.dc(), 0, 0, 3, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 3, 2, memory, 0, 0, SRCCOPY));
  ExpectPicture(window, Rows({"...", "..."}), "refused copies change nothing");
  // GDI wants a bitmap deselected before it is deleted, hence the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace
}  // namespace gfx_test
