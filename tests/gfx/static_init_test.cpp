// SPDX-License-Identifier: MIT
// Objects made and used by a static initialiser, before main, as the
// program's greyBrush is.
#include <gtest/gtest.h>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

HBRUSH earlyBrush = CreateSolidBrush(0x7F7F7F);

// Draws with the early brush before main and reports the pixel it got.
COLORREF DrawBeforeMain() {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT box{0, 0, 2, 2};
  FillRect(dc, &box, earlyBrush);
  const COLORREF got = ColorAt(dc, 1, 1);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return got;
}
COLORREF pixelBeforeMain = DrawBeforeMain();

TEST(StaticInitialisationTest, ObjectsMadeBeforeMainWork) {
  ASSERT_NE(earlyBrush, nullptr);
  EXPECT_EQ(pixelBeforeMain, 0x7F7F7Fu);
  Canvas canvas(2, 1);
  const RECT box{0, 0, 1, 1};
  EXPECT_TRUE(FillRect(canvas.dc(), &box, earlyBrush));
  EXPECT_EQ(ColorAt(canvas.dc(), 0, 0), 0x7F7F7Fu);
}

}  // namespace
}  // namespace gfx_test
