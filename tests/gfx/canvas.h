// SPDX-License-Identifier: MIT
// A small drawing target for the drawing-layer tests: a surface context over
// a w x h picture that sits inside a larger buffer whose border holds a
// canary value, so a write outside the picture is caught.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "win32/windows.h"

namespace gfx_test {

// Colours as COLORREF, and the letter each shows as in a picture.
inline constexpr COLORREF kWhite = 0xFFFFFF;  // '.'
inline constexpr COLORREF kBlack = 0x000000;  // '#'
inline constexpr COLORREF kRed = 0x0000FF;    // 'o'
inline constexpr COLORREF kBlue = 0xFF0000;   // 'b'

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t At(int x, int y) const;
  void Clear(COLORREF color);
  // One letter per pixel, rows ended by '\n' ('?' for other colours).
  std::string Picture() const;
  // True when no pixel of the border around the picture has changed.
  bool BorderIntact() const;

 private:
  static constexpr int kBorder = 16;
  int width_;
  int height_;
  int stride_;
  std::vector<std::uint32_t> buffer_;
  HDC dc_;
};

// The colour of pixel (x, y) of any context's pixels, which it must hold.
COLORREF ColorAt(HDC dc, int x, int y);
// A context's current position, as MoveToEx reports it (and then put back).
POINT PositionOf(HDC dc);

// Joins rows into a picture as Canvas::Picture gives it.
std::string Rows(std::initializer_list<const char*> rows);

// Expects two pictures to be equal; on a mismatch prints both side by side.
void ExpectSamePicture(const std::string& actual, const std::string& expected,
                       const std::string& what);
// Expects `canvas` to show `expected`.
void ExpectPicture(const Canvas& canvas, const std::string& expected, const std::string& what);

// A selectable pen and brush made for one test and freed with it.
struct Tools {
  Tools(HDC dc, COLORREF pen, COLORREF brush);
  ~Tools();
  HDC dc;
  HPEN pen;
  HBRUSH brush;
  HGDIOBJ oldPen;
  HGDIOBJ oldBrush;
};

}  // namespace gfx_test
