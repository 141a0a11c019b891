// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/scene/canvas.h"

namespace scene_test {
namespace {

TEST(AppStateTest, GreyBrushExistsBeforeMainAndFillsGrey) {
  ASSERT_NE(initialAppState.greyBrush, nullptr);
  Canvas canvas;
  canvas.Fill(0x123456);
  RECT box = {10, 20, 30, 40};
  FillRect(canvas.dc(), &box, initialAppState.greyBrush);
  EXPECT_EQ(canvas.At(10, 20), GREY);
  // FillRect leaves out the right and bottom edges: the box covers columns 10 to 29 and rows 20 to
  // 39, so (30, 40) keeps its colour.
  EXPECT_EQ(canvas.At(29, 39), GREY);
  EXPECT_EQ(canvas.At(30, 40), 0x123456u);
}

}  // namespace
}  // namespace scene_test
