// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/scene/canvas.h"

namespace scene_test {
namespace {

TEST(AppStateTest, StartsUnpausedAtTheStartOfTheSwing) {
  const AppState& s = initialAppState;
  EXPECT_FALSE(s.paused);
  EXPECT_EQ(s.earAngle, 0.0);
  EXPECT_EQ(s.swingStep, 0);
  EXPECT_FALSE(s.swingBack);
  EXPECT_EQ(s.speedFactor, 1u);
  EXPECT_EQ(s.timerId, 0u);
  EXPECT_EQ(s.instance, nullptr);
  EXPECT_EQ(s.mainWindow, nullptr);
  EXPECT_EQ(s.windowDC, nullptr);
  EXPECT_EQ(s.memoryDC, nullptr);
  EXPECT_EQ(s.frameBitmap, nullptr);
}

TEST(AppStateTest, GreyBrushExistsBeforeMainAndFillsGrey) {
  ASSERT_NE(initialAppState.greyBrush, nullptr);
  Canvas canvas;
  canvas.Fill(0x123456);
  RECT box = {10, 20, 30, 40};
  FillRect(canvas.dc(), &box, initialAppState.greyBrush);
  EXPECT_EQ(canvas.At(10, 20), GREY);
  EXPECT_EQ(canvas.At(29, 39), GREY);
  EXPECT_EQ(canvas.At(30, 40), 0x123456u);
}

}  // namespace
}  // namespace scene_test
