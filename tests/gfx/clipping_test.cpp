// Whatever the coordinates, no primitive writes outside its pixels.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

constexpr int kValues[] = {INT_MIN, INT_MIN + 1, -1000000, -70, -1,      0,           1,
                           3,       7,           8,        9,   1000000, INT_MAX - 1, INT_MAX};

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
    const int a = pick.Next(), b = pick.Next(), c = pick.Next(), d = pick.Next();
    const RECT box{a, b, c, d};
    FillRect(canvas.dc(), &box, tools.brush);
    Ellipse(canvas.dc(), a, b, c, d);
    Arc(canvas.dc(), a, b, c, d, pick.Next(), pick.Next(), pick.Next(), pick.Next());
    MoveToEx(canvas.dc(), a, b, nullptr);
    LineTo(canvas.dc(), c, d);
    SetPixel(canvas.dc(), a, b, kBlue);
    BitBlt(canvas.dc(), a, b, c, d, source.dc(), pick.Next(), pick.Next(), SRCCOPY);
    std::vector<POINT> points(static_cast<std::size_t>(i % 6));
    for (POINT& p : points) p = {pick.Next(), pick.Next()};
    HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()),
                                   i % 2 ? WINDING : ALTERNATE);
    FillRgn(canvas.dc(), region, tools.brush);
    PtInRegion(region, a, b);
    DeleteObject(region);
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
  Arc(canvas.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0);
  ExpectPicture(canvas,
                Rows({"oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"}),
                "its outline is far away");
  EXPECT_TRUE(canvas.BorderIntact());
}

}  // namespace
}  // namespace gfx_test
