// SPDX-License-Identifier: MIT
// What a memory context remembers of its bitmap between frames, so that the
// two passes a frame makes over a whole surface (the background fill, then
// the copy into a window) touch only what changed, and the frame's
// thousands of single pixels go straight to the bitmap. Internal to gfx/.
//
// A frame repaints the whole off-screen bitmap and copies it whole into the
// window, but only a small part of it changes. The bitmap's pixels are one
// array, row after row; the record keeps one mark for each run of
// kChunkPixels of it, and every write into the bitmap marks the chunks it
// may have written as drawn:
//
// - After a fill of the whole bitmap it holds one colour outside the drawn
//   chunks, so the next whole fill with that colour refills only those, and
//   marks them restored instead (FillWhole).
// - A copy into a surface context (a window's pixels) is remembered: which
//   context, that context's count of writes just after it, and the box. The
//   next copy into the same context with the same box, while nothing else
//   wrote there, compares and copies only the marked chunks, or nothing at
//   all when nothing was written since, and unmarks the restored ones
//   (CopyInto).
// - The context that was last given a bitmap with a record is kept at hand
//   for SetPixel, which then needs no handle lookup (SetPixelAtHand).
//
// Anything the record cannot vouch for (a whole fill with another colour,
// another bitmap, another destination or box, any other write into the
// destination) drops what was remembered, and the call does the plain full
// work: the pixels are always what it would give.
//
// Marks rather than per-row spans or boxes: marking is one store, with no
// load, so thousands of SetPixel calls on the same few rows pay almost
// nothing for it, where keeping a row's ends in order is a chain of loads
// and stores through memory from one call to the next.
//
// The drawing layer is for one thread: this, like the handle table, is
// unlocked.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/clip.h"
#include "gfx/surface.h"

namespace gfx {

struct DcObject;

inline constexpr std::int64_t kChunkPixels = 16;

class FrameRecord {
 public:
  FrameRecord() = default;
  FrameRecord(const FrameRecord&) = delete;
  FrameRecord& operator=(const FrameRecord&) = delete;
  // No longer at hand for SetPixel, if it was.
  ~FrameRecord();

  // Starts afresh for the bitmap `pixels` (whose stride is its width) just
  // selected into context `dc`: nothing is known of it. A bitmap that other
  // contexts can write too (the shared stock one), or a very large one,
  // keeps no record. One that keeps a record becomes the one at hand.
  void Start(const void* dc, const Surface& pixels, bool shared);
  bool Kept() const { return kept_; }

  // Any write into the bitmap: `box`, cut to it and not empty, may have
  // changed. Nothing when no record is kept.
  void Wrote(const Box& box);
  // The same for columns [left, right) of row y (left < right).
  void WroteRow(std::int64_t y, std::int64_t left, std::int64_t right);

  // FillRect's question, for `box` of the bitmap (cut to it, not empty)
  // filled with `pixel`. A fill of the whole bitmap with a record is done
  // here and returns true: only the drawn chunks when everything else holds
  // `pixel` already, else every pixel. Any other fill returns false, having
  // done nothing: the caller fills it as for any context.
  bool FillWhole(const Box& box, std::uint32_t pixel);

  // BitBlt's question, for a copy from the bitmap into `box` of surface
  // context `dest` (cut to both, not empty), destination pixel (x, y) taking
  // source pixel (x + dx, y + dy). With a record it is done here and
  // returns true: when it repeats the last copy and nothing else wrote
  // `dest` since, only the marked chunks are compared and copied, else the
  // whole box; either way it is remembered as the last copy. Without one it
  // returns false, having done nothing.
  bool CopyInto(DcObject& dest, const void* destHandle, const Box& box, std::int64_t dx,
                std::int64_t dy);

 private:
  // Calls run(c, e) for each run [c, e) of chunks in [begin, end) whose
  // marks have a bit of `bits`, in order.
  template <typename Run>
  void ForEachRun(std::int64_t begin, std::int64_t end, std::uint8_t bits, Run run);
  void ForgetRestored(std::int64_t begin, std::int64_t end);
  void CopyMarked(DcObject& dest, const Box& box, std::int64_t dx, std::int64_t dy);

  bool kept_ = false;     // false: nothing is remembered, nor recorded
  bool uniform_ = false;  // outside the drawn chunks, every pixel holds pixel_
  std::uint32_t pixel_ = 0;
  Surface bitmap_;
  std::int64_t pixelCount_ = 0;
  std::vector<std::uint8_t> marks_;  // one per chunk
  bool written_ = true;              // anything written since the last copy
  // The last copy: its destination (null: none remembered), that context's
  // count of writes just after it, the destination box and the offset from
  // it to the source.
  const void* copiedTo_ = nullptr;
  std::uint64_t destinationWrites_ = 0;
  Box copied_{0, 0, 0, 0};
  std::int64_t dx_ = 0, dy_ = 0;
};

// SetPixel's question: sets pixel (x, y) of context `dc` to `pixel` when
// `dc` is the context at hand, or says that it lies outside its bitmap;
// otherwise does nothing. A pixel that already holds `pixel` is left
// unwritten and unmarked: most single pixels of a frame are set to the
// colour they hold (an outline sampled far finer than its pixels).
enum class PixelAtHand : std::uint8_t { Set, Outside, NotAtHand };
PixelAtHand SetPixelAtHand(const void* dc, int x, int y, std::uint32_t pixel);

}  // namespace gfx
