// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/ear_geometry.h"
#include "scene/scene.h"
#include "tests/scene/canvas.h"

namespace scene_test {
namespace {

// Each test starts from the program's initial state, drawing into its canvas.
class DrawFrameTest : public testing::Test {
 protected:
  // The whole state is copied, so step, direction, angle and pause left by an earlier test are
  // gone; only then is the context set, as the copy would overwrite it.
  void SetUp() override {
    appState = initialAppState;
    appState.memoryDC = canvas.dc();
  }
  // The canvas is destroyed after this, and the global state must not keep its context.
  void TearDown() override { appState = initialAppState; }

  struct Swing {
    INT step;
    bool back;
    double angle;
  };
  static Swing Now() { return {appState.swingStep, appState.swingBack, appState.earAngle}; }

  Canvas canvas;
};

TEST_F(DrawFrameTest, RunsTheTwentyFrameCycle) {
  for (int frame = 0; frame < 60; frame++) {
    // m is the place in the cycle: 0 to 10 swing out, 11 to 19 come back. For m = 13 the frame
    // draws step 20 - 13 = 7 and leaves step 6, still coming back. The direction turns with the
    // frame that reaches the end: m = 9 leaves step 10 and m = 19 leaves step 0.
    int m = frame % 20;
    SCOPED_TRACE(testing::Message() << "frame " << frame << " (m = " << m << ")");
    INT drawn = m <= 10 ? m : 20 - m;
    INT after = m <= 9 ? m + 1 : 19 - m;
    bool backAfter = m >= 9 && m <= 18;
    ASSERT_EQ(appState.swingStep, drawn);
    // Only near, because the angle is built up in steps of 0.1 and carries their rounding.
    EXPECT_NEAR(appState.earAngle, 0.1 * drawn, 1e-12);
    DrawFrame();
    ASSERT_EQ(appState.swingStep, after);
    ASSERT_EQ(appState.swingBack, backAfter);
  }
}

TEST_F(DrawFrameTest, TurnsAtSteps10And0) {
  // clang-format off
  struct Turn { INT step; bool back; INT stepAfter; bool backAfter; };
  const Turn turns[] = {
      {9,  false, 10, true},   // step 9 going out sets swingBack...
      {10, true,  9,  true},   // ...and the next frame draws step 10
      {1,  true,  0,  false},  // step 1 coming back clears it...
      {0,  false, 1,  false},  // ...and the next frame draws step 0
  };
  // clang-format on
  for (const Turn& t : turns) {
    appState.swingStep = t.step;
    appState.swingBack = t.back;
    // Keeps the angle in line with the step that was just set by hand.
    appState.earAngle = 0.1 * t.step;
    DrawFrame();
    EXPECT_EQ(appState.swingStep, t.stepAfter) << "from step " << t.step;
    EXPECT_EQ(appState.swingBack, t.backAfter) << "from step " << t.step;
  }
}

TEST_F(DrawFrameTest, AngleSettlesInTheSecondCycleAndRepeatsExactly) {
  const int kCycles = 20;
  std::vector<double> drawn;
  for (int frame = 0; frame < 20 * kCycles; frame++) {
    drawn.push_back(appState.earAngle);
    DrawFrame();
  }
  EXPECT_EQ(drawn[0], 0.0);
  EXPECT_LT(drawn[10], 1.0);
  EXPECT_GT(drawn[10], 1.0 - 1e-15);
  for (int cycle = 1; cycle < kCycles; cycle++) {
    // Ten steps up and ten down do not cancel exactly: 2^-55, about 2.8e-17, is left. Starting
    // from that value the cycle comes back to it exactly, so the error does not grow. Cycle 0
    // started from 0.0 and is therefore not compared.
    ASSERT_EQ(drawn[20 * cycle], std::ldexp(1.0, -55)) << "cycle " << cycle;
    for (int m = 0; m < 20; m++) {
      ASSERT_EQ(drawn[20 * cycle + m], drawn[20 + m]) << "cycle " << cycle << ", m = " << m;
    }
  }
}

TEST_F(DrawFrameTest, PausedCallChangesNothing) {
  for (int i = 0; i < 7; i++) DrawFrame();
  // Noise makes any painting visible; over the last frame, redrawing the same picture could go
  // unnoticed.
  canvas.FillWithNoise(99);
  std::vector<std::uint32_t> before = canvas.pixels();
  Swing swing = Now();
  appState.paused = true;
  DrawFrame();
  DrawFrame();
  EXPECT_TRUE(canvas.pixels() == before);
  EXPECT_EQ(appState.swingStep, swing.step);
  EXPECT_EQ(appState.swingBack, swing.back);
  EXPECT_EQ(appState.earAngle, swing.angle);
  EXPECT_TRUE(appState.paused);

  appState.paused = false;
  DrawFrame();
  // Seven frames have led to step 7 on the way out, so the next one leaves step 8.
  EXPECT_EQ(appState.swingStep, swing.step + 1);
  EXPECT_FALSE(canvas.pixels() == before);
}

TEST_F(DrawFrameTest, RepaintsEverythingWhateverTheSurfaceAndContextHeld) {
  // The frame of every step, once drawn over a clean surface and once over
  // noise and the frames before it, with an odd pen, brush and position.
  Canvas reference;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  canvas.FillWithNoise(3);
  for (int m = 0; m < 20; m++) {
    AppState saved = appState;
    reference.Fill(0);
    appState.memoryDC = reference.dc();
    DrawFrame();
    // Takes back the step that the reference frame made and also restores the canvas's context, so
    // the DrawFrame below draws the same step on the other surface.
    appState = saved;

    SelectObject(canvas.dc(), pen);
    SelectObject(canvas.dc(), brush);
    MoveToEx(canvas.dc(), 17, 460, NULL);
    DrawFrame();
    ASSERT_TRUE(canvas.pixels() == reference.pixels()) << "m = " << m;
  }
  // An object cannot be deleted properly while it is selected, so the stock ones go in first.
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST_F(DrawFrameTest, DrawsBothEarsWithTheAnglesOfTheSwing) {
  for (int m = 0; m < 20; m++) {
    // Read before DrawFrame, which moves both on to the next step after drawing.
    double angle = appState.earAngle;
    INT step = appState.swingStep;
    DrawFrame();
    POINT right[EAR_BUFFER_CAPACITY];
    POINT left[EAR_BUFFER_CAPACITY];
    int n = ComputeEarOutline(angle, step, 0, right, EAR_BUFFER_CAPACITY);
    // The left ear is the mirrored one, hence the angle counted back from 6.28, the program's full
    // turn.
    ASSERT_EQ(ComputeEarOutline(6.28 - angle, step, 1, left, EAR_BUFFER_CAPACITY), n);
    for (int i = 0; i < n; i++) {
      ASSERT_EQ(canvas.At(right[i].x, right[i].y), GREY) << "m = " << m << ", right " << i;
      ASSERT_EQ(canvas.At(left[i].x, left[i].y), GREY) << "m = " << m << ", left " << i;
    }
    // Between the ears, above the head, the background shows.
    EXPECT_EQ(canvas.At(320, 60), LIGHT_GREY) << "m = " << m;
    EXPECT_EQ(canvas.At(320, 240), GREY) << "m = " << m;
  }
}

TEST_F(DrawFrameTest, HoldsNoMoreObjectsAfterTenThousandFrames) {
  HANDLE process = GetCurrentProcess();
  DWORD before = GetGuiResources(process, GR_GDIOBJECTS);
  // That is 500 full cycles. No frame is drawn before the first count, so even an object kept once
  // from the first frame would show.
  for (int i = 0; i < 10000; i++) DrawFrame();
  EXPECT_EQ(GetGuiResources(process, GR_GDIOBJECTS), before);
}

}  // namespace
}  // namespace scene_test
