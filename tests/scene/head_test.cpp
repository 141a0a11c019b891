// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "scene/scene.h"
#include "tests/scene/canvas.h"

namespace scene_test {
namespace {

struct Probe {
  int x;
  int y;
  std::uint32_t pixel;
  const char* what;
};

// clang-format off
const Probe kHeadProbes[] = {
    {0,   0,   LIGHT_GREY, "background corner"},
    {639, 479, LIGHT_GREY, "opposite corner"},
    {248, 240, LIGHT_GREY, "just left of the head disc"},
    {320, 240, GREY,       "centre of the head"},
    {320, 172, GREY,       "top of the head disc"},
    {350, 225, GREY,       "right eye above its pupil"},
    {290, 225, GREY,       "left eye above its pupil"},
    {350, 235, BLACK,      "right pupil"},
    {290, 235, BLACK,      "left pupil"},
    {320, 260, BLACK,      "inside the nose"},
    {360, 255, BLACK,      "right upper whisker"},
    {280, 255, BLACK,      "left upper whisker"},
};
// clang-format on

// Leaves dc with a pen, a brush and a position that the head does not use.
struct OddEntryState {
  explicit OddEntryState(HDC dc) : dc(dc) {
    pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    MoveToEx(dc, 600, 20, NULL);
  }
  // The stock pen and brush replace the odd ones before these are deleted, because a selected
  // object must not be deleted. The context has to be alive still, so declare this after its
  // canvas: locals are destroyed in reverse order.
  ~OddEntryState() {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
  }
  HDC dc;
  HPEN pen;
  HBRUSH brush;
};

TEST(DrawHeadTest, PaintsTheHeadWhateverTheContextHeld) {
  Canvas canvas;
  canvas.FillWithNoise(7);
  OddEntryState odd(canvas.dc());
  DrawHead(canvas.dc());
  for (const Probe& p : kHeadProbes) {
    EXPECT_EQ(canvas.At(p.x, p.y), p.pixel) << p.what << " at " << p.x << ", " << p.y;
  }
}

TEST(DrawHeadTest, MouthIsTheLowerHalvesOfItsEllipses) {
  Canvas canvas;
  DrawHead(canvas.dc());
  // Columns 10 px from where the halves meet; no whisker or nose reaches there.
  for (int x : {310, 330}) {
    bool upper = false;
    bool lower = false;
    // One black pixel anywhere in these rows counts. The upper range must have none and the lower
    // at least one, so the exact row of the curve is left open.
    for (int y = 259; y <= 265; y++) upper = upper || canvas.At(x, y) == BLACK;
    for (int y = 275; y <= 280; y++) lower = lower || canvas.At(x, y) == BLACK;
    EXPECT_FALSE(upper) << "column " << x;
    EXPECT_TRUE(lower) << "column " << x;
  }
}

TEST(DrawHeadTest, RepaintsEveryPixelTheSameWay) {
  Canvas clean;
  clean.Fill(0);
  DrawHead(clean.dc());

  Canvas noisy;
  noisy.FillWithNoise(12345);
  {
    // The block ends before the second DrawHead, so the first call meets the odd pen and brush and
    // the second meets stock ones. Both must give the same pixels.
    OddEntryState odd(noisy.dc());
    DrawHead(noisy.dc());
  }
  EXPECT_TRUE(noisy.pixels() == clean.pixels()) << "pixels depend on what was there before";

  // Draws over a finished head, which would show anything that mixes with the pixels already
  // there.
  DrawHead(noisy.dc());
  EXPECT_TRUE(noisy.pixels() == clean.pixels()) << "a second call changed the picture";
}

TEST(DrawHeadTest, RestoresPenAndBrushAndReleasesWhatItMade) {
  Canvas canvas;
  OddEntryState odd(canvas.dc());
  HANDLE process = GetCurrentProcess();
  // Counted after the odd pen and brush were made, so they are in both counts.
  DWORD before = GetGuiResources(process, GR_GDIOBJECTS);
  DrawHead(canvas.dc());
  // The handles are compared, so an equal pen made anew would not do. DrawEar differs here: it
  // leaves its brush selected.
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), odd.pen);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), odd.brush);
  EXPECT_EQ(GetGuiResources(process, GR_GDIOBJECTS), before);
}

}  // namespace
}  // namespace scene_test
