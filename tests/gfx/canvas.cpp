// SPDX-License-Identifier: MIT
#include "tests/gfx/canvas.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace gfx_test {
namespace {

// Gives the drawing tests a picture they can draw on through a device context and read back as
// text. A Canvas owns one buffer filled with this canary, wraps the middle of it as a surface and
// clears only that part to white; drawing calls then go through the context, while At, Picture and
// BorderIntact read the buffer directly. Pictures are compared as strings of letters, and a
// mismatch is reported without ending the test. Tools keeps a pen and a brush selected for as long
// as it lives.
constexpr std::uint32_t kCanary = 0x00A5A5A5;

// A stored pixel (0x00RRGGBB) as a COLORREF (0x00BBGGRR).
COLORREF ColorFromPixel(std::uint32_t p) {
  // Swaps the outer bytes and drops the top one: the pixel 0x00FF0000 becomes 0x0000FF, which is
  // kRed.
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

char LetterOf(std::uint32_t pixel) {
  switch (ColorFromPixel(pixel)) {
    case kWhite:
      return '.';
    case kBlack:
      return '#';
    case kRed:
      return 'o';
    case kBlue:
      return 'b';
    default:
      return '?';
  }
}

std::vector<std::string> Lines(const std::string& picture) {
  std::vector<std::string> lines;
  std::istringstream in(picture);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// An 8x6 canvas has a stride of 8 + 32 = 40 and 38 rows, and its pixel (0, 0) is element 16 * 40 +
// 16 = 656. The buffer's size uses stride_, which therefore has to stay declared before buffer_.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      stride_(width + 2 * kBorder),
      buffer_(static_cast<std::size_t>(stride_) * (height + 2 * kBorder), kCanary) {
  gfx::Surface surface;
  // The surface points into buffer_, so the vector must not be resized while the context exists.
  surface.pixels = buffer_.data() + kBorder * stride_ + kBorder;
  surface.width = width;
  surface.height = height;
  surface.stride = stride_;
  dc_ = gfx::CreateSurfaceDC(surface);
  Clear(kWhite);
}

Canvas::~Canvas() {
  gfx::DestroySurfaceDC(dc_);
}

COLORREF ColorAt(HDC dc, int x, int y) {
  const gfx::Surface s = gfx::SurfaceOf(dc);
  EXPECT_TRUE(x >= 0 && x < s.width && y >= 0 && y < s.height) << x << "," << y << " is outside";
  return ColorFromPixel(s.pixels[y * s.stride + x]);
}

POINT PositionOf(HDC dc) {
  POINT at{};
  EXPECT_TRUE(MoveToEx(dc, 0, 0, &at));
  MoveToEx(dc, at.x, at.y, nullptr);
  return at;
}

// Valid from -kBorder up to kBorder - 1 beyond the far edges; BorderIntact relies on the negative
// coordinates.
std::uint32_t Canvas::At(int x, int y) const {
  return buffer_[static_cast<std::size_t>(y + kBorder) * stride_ + x + kBorder];
}

void Canvas::Clear(COLORREF color) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      buffer_[static_cast<std::size_t>(y + kBorder) * stride_ + x + kBorder] =
          gfx::PixelFromColor(color);
    }
  }
}

std::string Canvas::Picture() const {
  std::string picture;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) picture += LetterOf(At(x, y));
    picture += '\n';
  }
  return picture;
}

bool Canvas::BorderIntact() const {
  for (int y = -kBorder; y < height_ + kBorder; ++y) {
    for (int x = -kBorder; x < width_ + kBorder; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
      if (!inside && At(x, y) != kCanary) return false;
    }
  }
  return true;
}

std::string Rows(std::initializer_list<const char*> rows) {
  std::string picture;
  for (const char* row : rows) (picture += row) += '\n';
  return picture;
}

void ExpectSamePicture(const std::string& actual, const std::string& expected,
                       const std::string& what) {
  if (actual == expected) return;
  const auto got = Lines(actual);
  const auto want = Lines(expected);
  // At least 6, the length of the heading "actual", so that narrow pictures still line up under
  // it.
  const std::size_t width = std::max<std::size_t>(got.empty() ? 0 : got[0].size(), 6);
  std::ostringstream report;
  report << what << "\n  " << std::left << std::setw(static_cast<int>(width)) << "actual"
         << "   expected\n";
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string a = i < got.size() ? got[i] : "";
    const std::string e = i < want.size() ? want[i] : "";
    report << "  " << std::setw(static_cast<int>(width)) << a << "   " << e
           << (a == e ? "" : "   <") << '\n';
  }
  ADD_FAILURE() << report.str();
}

void ExpectPicture(const Canvas& canvas, const std::string& expected, const std::string& what) {
  ExpectSamePicture(canvas.Picture(), expected, what);
}

// Members are initialised in the order the header declares them, so pen and brush exist before
// they are selected. Declare a Tools after its Canvas, so that it is destroyed while the context
// is still there.
Tools::Tools(HDC context, COLORREF penColor, COLORREF brushColor)
    : dc(context),
      pen(CreatePen(PS_SOLID, 1, penColor)),
      brush(CreateSolidBrush(brushColor)),
      oldPen(SelectObject(context, pen)),
      oldBrush(SelectObject(context, brush)) {}

Tools::~Tools() {
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

}  // namespace gfx_test
