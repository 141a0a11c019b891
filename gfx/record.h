// SPDX-License-Identifier: MIT
// What a memory context remembers of its pixels, so that the two passes a
// frame makes over a whole surface (the background fill, then the copy into
// a window) touch only what changed. Internal to gfx/.
//
// A memory bitmap's pixels are one array, row after row. The record keeps
// one mark for each run of kChunkPixels of it (64 bytes, a cache line), and
// every write into the bitmap marks the chunks it may have written as
// drawn. After a FillRect of the whole surface the bitmap holds one colour
// outside the drawn chunks, so the next whole FillRect with that colour
// refills only those, and marks them restored instead. A BitBlt into a
// surface context (a window's pixels) keeps which one it was, that
// context's count of writes after it, and the box it copied; the next copy
// into the same context with the same box, while nothing else wrote there,
// compares and copies only the marked chunks of each row, or nothing at all
// when nothing was written since, and unmarks the restored ones. Anything
// else (a whole fill with another colour, another bitmap, another
// destination or box, any other write into the destination) drops what was
// remembered, and the next call does the plain full work: the pixels are
// always what it would give.
//
// Marks rather than per-row spans or boxes: marking is one store, with no
// load, so a loop of thousands of SetPixel calls on the same few rows pays
// almost nothing for it, where keeping a row's ends in order is a chain of
// loads and stores through memory from one call to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/clip.h"
#include "win32/types.h"

namespace gfx {

inline constexpr std::int64_t kChunkPixels = 16;

// A chunk's mark. A drawn chunk may hold pixels other than the whole
// fill's colour, and may differ from the last copy; a restored one holds
// only that colour again, but may still differ from the last copy.
enum : std::uint8_t { kClean = 0, kDrawn = 1, kRestored = 2 };

// Bitmaps of more pixels than this keep no record: their calls do the full
// work.
inline constexpr std::int64_t kMaxRecordedPixels = std::int64_t{1} << 24;

struct Record {
  bool kept = false;     // false: nothing is remembered, nor recorded
  bool uniform = false;  // outside the drawn chunks, every pixel holds `pixel`
  std::uint32_t pixel = 0;
  std::int64_t width = 0;           // the bitmap's, which is also its stride
  std::int64_t pixelCount = 0;      // width * height
  std::vector<std::uint8_t> marks;  // one per chunk
  // Anything written since the last copy (while the context is the pixel
  // target, SetPixel counts on this being set: see PixelTarget).
  bool written = true;
  // The last copy: its destination (null: none remembered), that context's
  // count of writes just after it, the destination box and the offset from
  // it to the source.
  const void* copiedTo = nullptr;
  std::uint64_t destinationWrites = 0;
  Box copied{0, 0, 0, 0};
  std::int64_t dx = 0, dy = 0;

  // A fresh record for a bitmap of width x height pixels: nothing known. A
  // bitmap that other contexts can write too (the shared stock one) keeps
  // none.
  void Start(int bitmapWidth, int bitmapHeight, bool shared) {
    const std::int64_t count = std::int64_t{bitmapWidth} * bitmapHeight;
    kept = !shared && count <= kMaxRecordedPixels;
    uniform = false;
    width = bitmapWidth;
    pixelCount = count;
    marks.assign(kept ? static_cast<std::size_t>(ChunkOf(count + kChunkPixels - 1)) : 0, kClean);
    written = true;
    copiedTo = nullptr;
  }
  static std::int64_t ChunkOf(std::int64_t pixelIndex) { return pixelIndex / kChunkPixels; }
  // Marks the chunks of row y's columns [left, right) as drawn.
  void MarkRow(std::int64_t y, std::int64_t left, std::int64_t right) {
    const std::int64_t first = ChunkOf(y * width + left);
    const std::int64_t last = ChunkOf(y * width + right - 1);
    std::memset(marks.data() + first, kDrawn, static_cast<std::size_t>(last - first + 1));
  }
  // Calls run(c, e) for each run [c, e) of chunks in [begin, end) whose
  // marks have a bit of `bits`, in order. run may rewrite the marks of its
  // own run: the walk has read them, and never goes back.
  template <typename Run>
  void ForEachRun(std::int64_t begin, std::int64_t end, std::uint8_t bits, Run run) {
    const std::uint8_t* m = marks.data();
    const std::uint64_t inEight = bits * std::uint64_t{0x0101010101010101u};
    std::int64_t c = begin;
    while (c < end) {
      // Past the marks without those bits: 32 and then 8 at a time, the
      // way a frame's few marked rows leave most of them.
      for (; c + 32 <= end; c += 32) {
        std::uint64_t w[4];
        std::memcpy(w, m + c, sizeof w);
        if (((w[0] | w[1] | w[2] | w[3]) & inEight) != 0) break;
      }
      for (std::uint64_t w; c + 8 <= end; c += 8) {
        std::memcpy(&w, m + c, sizeof w);
        if ((w & inEight) != 0) break;
      }
      while (c < end && (m[c] & bits) == 0) ++c;
      if (c == end) return;
      std::int64_t e = c + 1;
      while (e < end && (m[e] & bits) != 0) ++e;
      run(c, e);
      c = e;
    }
  }
  // Marks the chunks in [begin, end) that were restored as clean, keeping
  // the drawn ones.
  void ForgetRestored(std::int64_t begin, std::int64_t end) {
    std::uint8_t* m = marks.data();
    const std::uint64_t drawnInEight = kDrawn * std::uint64_t{0x0101010101010101u};
    std::int64_t c = begin;
    for (std::uint64_t w; c + 8 <= end; c += 8) {
      std::memcpy(&w, m + c, sizeof w);
      w &= drawnInEight;
      std::memcpy(m + c, &w, sizeof w);
    }
    for (; c < end; ++c) m[c] &= kDrawn;
  }
  // After a fill of the whole bitmap with `pixel`: it holds nothing else,
  // and differs from any earlier copy.
  void FilledWhole(std::uint32_t fillPixel) {
    if (!kept) return;
    uniform = true;
    pixel = fillPixel;
    std::memset(marks.data(), kClean, marks.size());
    written = true;
    copiedTo = nullptr;
  }
  // Adds a write of `box` (already cut to the surface, and not empty).
  void Wrote(const Box& box) {
    if (!kept) return;
    if (box.left == 0 && box.right == width) {
      MarkRow(box.top, 0, width * (box.bottom - box.top));
    } else {
      for (std::int64_t y = box.top; y < box.bottom; ++y) MarkRow(y, box.left, box.right);
    }
    written = true;
  }
};

}  // namespace gfx
