// What a memory context remembers of its pixels, so that the two passes a
// frame makes over a whole surface (the background fill, then the copy into
// a window) touch only what changed. Internal to gfx/.
//
// Every write into a memory context's bitmap adds the columns it may have
// written, row by row, to `drawn`. After a FillRect of the whole surface
// the bitmap holds one colour outside `drawn`, so the next whole FillRect
// with that colour refills only `drawn`, and adds it to `restored`. A BitBlt
// into a surface context (a window's pixels) keeps which one it was, that
// context's count of writes after it, and the box it copied; the next copy
// into the same context with the same box, while nothing else wrote there,
// compares and copies only the rows' columns in `restored` and `drawn`, or
// nothing at all when nothing was written since. Anything else (a whole fill
// with another colour, another bitmap, another destination or box, any
// other write into the destination) drops what was remembered, and the next
// call does the plain full work: the pixels are always what it would give.
//
// Per-row spans rather than a few boxes: the ears are tilted ellipses, whose
// bounding boxes hold about twice the pixels their rows do, and a row's
// update is two compares either way.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "gfx/clip.h"
#include "win32/types.h"

namespace gfx {

// Row y's columns [left[y], right[y]); empty when left[y] >= right[y].
struct RowSpans {
  std::vector<std::int64_t> left, right;

  void Reset(int rows) {
    left.assign(static_cast<std::size_t>(rows), INT64_MAX);
    right.assign(static_cast<std::size_t>(rows), INT64_MIN);
  }
  void Clear() { Reset(static_cast<int>(left.size())); }
  void Add(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    left[y] = std::min(left[y], x0);
    right[y] = std::max(right[y], x1);
  }
  void Add(const Box& box) {
    for (std::int64_t y = box.top; y < box.bottom; ++y) Add(y, box.left, box.right);
  }
};

// Bitmaps taller than this keep no record: their calls do the full work.
inline constexpr int kMaxRecordedRows = 1 << 14;

struct Record {
  bool kept = false;     // false: nothing is remembered, nor recorded
  bool uniform = false;  // outside `drawn`, every pixel holds `pixel`
  std::uint32_t pixel = 0;
  RowSpans drawn;     // written since the last whole fill
  RowSpans restored;  // written by refills since the last copy
  // Nonzero when anything was written since the last copy; an int64 so
  // that SetPixel's store of it cannot alias a pixel.
  std::int64_t written = 1;
  // The last copy: its destination (null: none remembered), that context's
  // count of writes just after it, the destination box and the offset from
  // it to the source.
  const void* copiedTo = nullptr;
  std::uint64_t destinationWrites = 0;
  Box copied{0, 0, 0, 0};
  std::int64_t dx = 0, dy = 0;

  // A fresh record for a bitmap of `rows` rows: nothing known. A bitmap
  // that other contexts can write too (the shared stock one) keeps none.
  void Start(int rows, bool shared) {
    kept = !shared && rows <= kMaxRecordedRows;
    uniform = false;
    drawn.Reset(kept ? rows : 0);
    restored.Reset(kept ? rows : 0);
    written = 1;
    copiedTo = nullptr;
  }
  // Adds a write of `box` (already cut to the surface).
  void Wrote(const Box& box) {
    if (!kept) return;
    drawn.Add(box);
    written = 1;
  }
};

}  // namespace gfx
