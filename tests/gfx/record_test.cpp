// SPDX-License-Identifier: MIT
// What a memory context remembers (gfx/record.h): a whole fill with the
// colour it holds refills only what was drawn since, and a repeated copy into
// a window compares only what was written since. Each case ends with the
// pixels a plain full repaint and full copy give, whatever came before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "win32/windows.h"

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 10;
constexpr COLORREF kBlack = 0x000000;

HBRUSH Stock(int brush) {
  return static_cast<HBRUSH>(GetStockObject(brush));
}

// A memory context with a kWidth x kHeight bitmap (unless told otherwise),
// made last so that it is the context SetPixel keeps at hand.
struct Memory {
  explicit Memory(int width = kWidth, int height = kHeight) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    original = SelectObject(dc, bitmap);
  }
  ~Memory() {
    SelectObject(dc, original);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ original;
};

// A window's pixels and the surface context over them.
struct Window {
  explicit Window(int width = kWidth, int height = kHeight, int stride = 0)
      : pixels(static_cast<std::size_t>(stride > 0 ? stride : width) * height, 0),
        dc(gfx::CreateSurfaceDC({pixels.data(), width, height, stride > 0 ? stride : width})) {}
  ~Window() { gfx::DestroySurfaceDC(dc); }
  std::vector<std::uint32_t> pixels;
  HDC dc;
};

std::vector<std::uint32_t> PixelsOf(HDC dc) {
  const gfx::Surface s = gfx::SurfaceOf(dc);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) out.push_back(s.pixels[y * s.stride + x]);
  }
  return out;
}

void FillWhole(HDC dc, int brush) {
  const RECT whole{0, 0, kWidth, kHeight};
  FillRect(dc, &whole, Stock(brush));
}

// The frame's two steps: the background, then a mark at `x`.
void Frame(HDC dc, int x) {
  FillWhole(dc, LTGRAY_BRUSH);
  Ellipse(dc, x, 2, x + 5, 7);
}

// What a plain full repaint of Frame(x) gives: the same calls on a bitmap
// that was never drawn before.
std::vector<std::uint32_t> PlainFrame(int x) {
  Memory fresh;
  Frame(fresh.dc, x);
  return PixelsOf(fresh.dc);
}

// Copies the whole bitmap to (x, y) of the window and checks the result
// against a plain full copy: the box holds the source, the rest is as it was.
void CopyAndCheck(HDC window, HDC memory, int x, int y, const std::string& what) {
  std::vector<std::uint32_t> expected = PixelsOf(window);
  const gfx::Surface w = gfx::SurfaceOf(window);
  const std::vector<std::uint32_t> source = PixelsOf(memory);
  for (int row = std::max(y, 0); row < std::min(y + kHeight, w.height); ++row) {
    for (int col = std::max(x, 0); col < std::min(x + kWidth, w.width); ++col) {
      expected[row * w.width + col] = source[(row - y) * kWidth + (col - x)];
    }
  }
  BitBlt(window, x, y, kWidth, kHeight, memory, 0, 0, SRCCOPY);
  EXPECT_TRUE(PixelsOf(window) == expected) << what << ": the window is not a plain copy";
}

// Each way of writing into a memory context must reach its record: after a
// frame drawn with it, the next background fill and copy leave the bitmap
// and the window plain grey.
TEST(RecordTest, EveryWriteIntoTheBitmapIsRefilledAndCopied) {
  struct Case {
    const char* what;
    std::function<void(HDC memory)> draw;
  };
  const Case cases[] = {
      {"SetPixel", [](HDC dc) { SetPixel(dc, 20, 8, kBlack); }},
      {"SetPixel on a context other than the one kept at hand",
       [](HDC dc) {
         Memory other;  // now the one kept at hand
         SetPixel(dc, 20, 8, kBlack);
       }},
      {"FillRect of a part",
       [](HDC dc) {
         const RECT part{18, 1, 22, 9};
         FillRect(dc, &part, Stock(BLACK_BRUSH));
       }},
      {"Ellipse", [](HDC dc) { Ellipse(dc, 15, 1, 23, 9); }},
      {"LineTo",
       [](HDC dc) {
         MoveToEx(dc, 14, 9, nullptr);
         LineTo(dc, 23, 0);
       }},
      {"Arc", [](HDC dc) { Arc(dc, 15, 1, 23, 9, 23, 1, 15, 9); }},
      {"FillRgn",
       [](HDC dc) {
         const POINT points[] = {{16, 1}, {23, 5}, {14, 9}};
         HRGN region = CreatePolygonRgn(points, 3, WINDING);
         FillRgn(dc, region, Stock(BLACK_BRUSH));
         DeleteObject(region);
       }},
      {"BitBlt into it",
       [](HDC dc) {
         Memory black;
         FillWhole(black.dc, BLACK_BRUSH);
         BitBlt(dc, 17, 3, 5, 5, black.dc, 0, 0, SRCCOPY);
       }},
  };
  for (const Case& c : cases) {
    Memory memory;
    Window window;
    FillWhole(memory.dc, LTGRAY_BRUSH);
    CopyAndCheck(window.dc, memory.dc, 0, 0, c.what);
    c.draw(memory.dc);
    ASSERT_FALSE(PixelsOf(memory.dc) == PlainFrame(-10)) << c.what << ": the case draws nothing";
    CopyAndCheck(window.dc, memory.dc, 0, 0, std::string(c.what) + ", drawn");
    FillWhole(memory.dc, LTGRAY_BRUSH);
    EXPECT_TRUE(PixelsOf(memory.dc) == PlainFrame(-10)) << c.what << ": not refilled";
    CopyAndCheck(window.dc, memory.dc, 0, 0, std::string(c.what) + ", refilled");
  }
}

// Frames as the program draws them, running and then paused: each bitmap
// and each copy is a plain one.
TEST(RecordTest, FramesAndPausedCopiesAreAsPlainOnes) {
  Memory memory;
  Window window;
  for (int x : {1, 4, 9, 9, 15, 2}) {
    Frame(memory.dc, x);
    EXPECT_TRUE(PixelsOf(memory.dc) == PlainFrame(x)) << "frame at " << x;
    CopyAndCheck(window.dc, memory.dc, 0, 0, "frame at " + std::to_string(x));
  }
  gfx::TakeDamage(window.dc);
  for (int i = 0; i < 2; ++i) {
    CopyAndCheck(window.dc, memory.dc, 0, 0, "paused copy");
    EXPECT_EQ(gfx::TakeDamage(window.dc).right, 0) << "a paused copy changes nothing";
  }
}

// Everything else that writes the bitmap or the window, or copies
// differently, drops what was remembered. Each case runs between two
// frames, and the frame after it is either drawn and copied (running) or
// only copied again (paused); both must end as plain ones.
TEST(RecordTest, WhatDropsTheRecord) {
  struct Fixture {
    Memory& memory;
    Window& window;
  };
  struct Case {
    const char* what;
    std::function<void(Fixture&)> between;
  };
  const Case cases[] = {
      {"the window erased (an expose)",
       [](Fixture& f) {
         const RECT corner{0, 0, 3, 3};
         FillRect(f.window.dc, &corner, Stock(WHITE_BRUSH));
       }},
      {"another context copying into the window",
       [](Fixture& f) {
         Memory other;
         FillWhole(other.dc, BLACK_BRUSH);
         BitBlt(f.window.dc, 20, 0, 4, 4, other.dc, 0, 0, SRCCOPY);
       }},
      {"the window drawn directly", [](Fixture& f) { SetPixel(f.window.dc, 0, 9, kBlack); }},
      {"a whole fill with another colour", [](Fixture& f) { FillWhole(f.memory.dc, WHITE_BRUSH); }},
      {"another bitmap selected",
       [](Fixture& f) {
         HBITMAP other = CreateCompatibleBitmap(f.memory.dc, kWidth, kHeight);
         SelectObject(f.memory.dc, other);
         DeleteObject(f.memory.bitmap);
         f.memory.bitmap = other;
       }},
      {"the bitmap drawn while selected elsewhere",
       [](Fixture& f) {
         Memory other;
         SelectObject(f.memory.dc, f.memory.original);
         HGDIOBJ kept = SelectObject(other.dc, f.memory.bitmap);
         const RECT part{0, 0, 3, 10};
         FillRect(other.dc, &part, Stock(BLACK_BRUSH));
         SelectObject(other.dc, kept);
         SelectObject(f.memory.dc, f.memory.bitmap);
       }},
      {"a copy to another place in the window",
       [](Fixture& f) { CopyAndCheck(f.window.dc, f.memory.dc, 3, 1, "the shifted copy"); }},
      {"a copy of a part of a new frame",
       [](Fixture& f) {
         Frame(f.memory.dc, 12);
         BitBlt(f.window.dc, 0, 0, 10, kHeight, f.memory.dc, 0, 0, SRCCOPY);
       }},
      {"a copy into another window of a new frame",
       [](Fixture& f) {
         Window other;
         CopyAndCheck(other.dc, f.memory.dc, 0, 0, "the other window");
         Frame(f.memory.dc, 12);
         CopyAndCheck(other.dc, f.memory.dc, 0, 0, "the other window's frame");
       }},
  };
  for (const Case& c : cases) {
    for (bool running : {true, false}) {
      const std::string what = std::string(c.what) + (running ? ", running" : ", paused");
      Memory memory;
      Window window;
      Fixture f{memory, window};
      Frame(memory.dc, 5);
      CopyAndCheck(window.dc, memory.dc, 0, 0, what + ", first frame");
      c.between(f);
      if (running) {
        Frame(memory.dc, 8);
        EXPECT_TRUE(PixelsOf(memory.dc) == PlainFrame(8)) << what << ": the bitmap is not plain";
      }
      CopyAndCheck(window.dc, memory.dc, 0, 0, what);
    }
  }
}

// Frames copied again and again as one part of the bitmap into a box of the
// window: the marked chunks, which run on from one row into the next (the
// bitmap is 24 wide), are cut to the part, and each copy is a plain one.
TEST(RecordTest, RepeatedCopiesOfAPartAreAsPlainOnes) {
  Memory memory;
  Window window(kWidth + 4, kHeight + 2);
  const int x = 3, y = 3, width = 15, height = 4, toX = 2, toY = 1;
  for (int frame : {1, 4, 9, 9, 15, 2, 11}) {
    Frame(memory.dc, frame);
    std::vector<std::uint32_t> expected = PixelsOf(window.dc);
    const std::vector<std::uint32_t> source = PixelsOf(memory.dc);
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        expected[(toY + row) * (kWidth + 4) + toX + col] = source[(y + row) * kWidth + x + col];
      }
    }
    BitBlt(window.dc, toX, toY, width, height, memory.dc, x, y, SRCCOPY);
    EXPECT_TRUE(PixelsOf(window.dc) == expected) << "frame at " << frame;
  }
}

// Frames copied again and again into a window as wide as a bitmap whose rows
// are whole chunks (64 pixels, four of them), as the program copies its
// frames; the window is one row shorter, and its rows lie further apart than
// the bitmap's. Each copy is a plain one, and its damage is the box of the
// pixels that changed, to the pixel, at the ends of chunks too.
TEST(RecordTest, RepeatedCopiesOfWholeChunkRowsAreAsPlainOnes) {
  const int width = 64, height = 12, shown = 11, stride = 70;
  Memory memory(width, height);
  Window window(width, shown, stride);
  const RECT whole{0, 0, width, height};
  struct Drawn {
    int ellipseX, ellipseY, pixelX, pixelY;
  };
  const Drawn frames[] = {{2, 1, 15, 0},  {20, 6, 16, 4}, {20, 6, 16, 4},
                          {33, 3, 47, 7}, {5, 8, 31, 1},  {58, 0, 32, 6},
                          {1, 9, 0, 11},  {1, 9, 0, 11},  {40, 5, 63, 10}};
  auto draw = [&](HDC dc, const Drawn& frame) {
    FillRect(dc, &whole, Stock(LTGRAY_BRUSH));
    Ellipse(dc, frame.ellipseX, frame.ellipseY, frame.ellipseX + 5, frame.ellipseY + 3);
    SetPixel(dc, frame.pixelX, frame.pixelY, kBlack);
  };
  for (const Drawn& frame : frames) {
    Memory fresh(width, height);
    draw(fresh.dc, frame);
    draw(memory.dc, frame);
    const std::string what = "frame with the ellipse at " + std::to_string(frame.ellipseX) + "," +
                             std::to_string(frame.ellipseY) + " and the pixel at " +
                             std::to_string(frame.pixelX) + "," + std::to_string(frame.pixelY);
    const std::vector<std::uint32_t> before = PixelsOf(window.dc);
    const std::vector<std::uint32_t> source = PixelsOf(memory.dc);
    ASSERT_TRUE(source == PixelsOf(fresh.dc)) << what << ": not a plain repaint";
    const std::vector<std::uint32_t> expected(source.begin(), source.begin() + width * shown);
    RECT changed{width, shown, 0, 0};
    for (int i = 0; i < width * shown; ++i) {
      if (before[i] == expected[i]) continue;
      changed = {std::min<LONG>(changed.left, i % width), std::min<LONG>(changed.top, i / width),
                 std::max<LONG>(changed.right, i % width + 1),
                 std::max<LONG>(changed.bottom, i / width + 1)};
    }
    if (changed.right == 0) changed = {0, 0, 0, 0};
    gfx::TakeDamage(window.dc);
    BitBlt(window.dc, 0, 0, width, height, memory.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(PixelsOf(window.dc) == expected) << what;
    const RECT damage = gfx::TakeDamage(window.dc);
    EXPECT_EQ(damage.left, changed.left) << what;
    EXPECT_EQ(damage.top, changed.top) << what;
    EXPECT_EQ(damage.right, changed.right) << what;
    EXPECT_EQ(damage.bottom, changed.bottom) << what;
  }
}

// The same box of a window, copied from another place in the bitmap.
TEST(RecordTest, ACopyFromAnotherPlaceIsWhole) {
  Memory memory;
  Window narrow(10, kHeight);
  Frame(memory.dc, 5);
  BitBlt(narrow.dc, 0, 0, 10, kHeight, memory.dc, 0, 0, SRCCOPY);
  BitBlt(narrow.dc, 0, 0, 10, kHeight, memory.dc, 3, 0, SRCCOPY);
  const std::vector<std::uint32_t> source = PixelsOf(memory.dc);
  std::vector<std::uint32_t> expected;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < 10; ++x) expected.push_back(source[y * kWidth + x + 3]);
  }
  EXPECT_TRUE(PixelsOf(narrow.dc) == expected);
}

// The stock bitmap a new memory context holds is shared by all of them: one
// context's fill must not be taken for another's.
TEST(RecordTest, TheSharedDefaultBitmapKeepsNoRecord) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  // Each given a bitmap of its own, then the stock one back.
  for (HDC dc : {first, second}) {
    HBITMAP own = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ stock = SelectObject(dc, own);
    SelectObject(dc, stock);
    DeleteObject(own);
  }
  const RECT pixel{0, 0, 1, 1};
  FillRect(first, &pixel, Stock(WHITE_BRUSH));
  FillRect(second, &pixel, Stock(BLACK_BRUSH));
  FillRect(first, &pixel, Stock(WHITE_BRUSH));
  EXPECT_EQ(PixelsOf(first)[0], 0xFFFFFFu) << "white";
  DeleteDC(first);
  DeleteDC(second);
}

}  // namespace
