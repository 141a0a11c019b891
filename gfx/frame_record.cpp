// SPDX-License-Identifier: MIT
// The record of what changed in a memory context's bitmap: the marks, the
// refill of what was drawn, the repeated copy and the context at hand for
// SetPixel.
#include "gfx/frame_record.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gfx/copy.h"
#include "gfx/damage.h"
#include "gfx/fill.h"
#include "gfx/objects.h"

namespace gfx {
namespace {

// A chunk's mark. A drawn chunk may hold pixels other than the whole
// fill's colour, and may differ from the last copy; a restored one holds
// only that colour again, but may still differ from the last copy.
enum : std::uint8_t { kClean = 0, kDrawn = 1, kRestored = 2 };

// Bitmaps of more pixels than this keep no record: their calls do the full
// work.
constexpr std::int64_t kMaxRecordedPixels = std::int64_t{1} << 24;

constexpr std::uint64_t kEightOf(std::uint8_t mark) {
  return mark * std::uint64_t{0x0101010101010101u};
}

std::int64_t ChunkOf(std::int64_t pixelIndex) {
  return pixelIndex / kChunkPixels;
}

// The context at hand for SetPixel and what its pixels need, by value, so
// that the quick path reads no object: its record's own fields.
struct AtHand {
  const void* dc = nullptr;  // null: none (and no handle is null)
  const FrameRecord* record = nullptr;
  std::uint32_t* pixels = nullptr;
  std::size_t width = 0;  // size_t, not int: stores of pixels cannot alias it
  std::size_t height = 0;
  std::uint8_t* marks = nullptr;
  bool* written = nullptr;
};
constinit AtHand atHand = {};

}  // namespace

FrameRecord::~FrameRecord() {
  if (atHand.record == this) atHand = {};
}

void FrameRecord::Start(const void* dc, const Surface& pixels, bool shared) {
  const std::int64_t count = std::int64_t{pixels.width} * pixels.height;
  kept_ = !shared && count <= kMaxRecordedPixels;
  uniform_ = false;
  bitmap_ = pixels;
  pixelCount_ = count;
  marks_.assign(kept_ ? static_cast<std::size_t>(ChunkOf(count + kChunkPixels - 1)) : 0, kClean);
  written_ = true;
  copiedTo_ = nullptr;
  if (kept_) {
    atHand = {dc,
              this,
              pixels.pixels,
              static_cast<std::size_t>(pixels.width),
              static_cast<std::size_t>(pixels.height),
              marks_.data(),
              &written_};
  } else if (atHand.record == this) {
    atHand = {};
  }
}

void FrameRecord::WroteRow(std::int64_t y, std::int64_t left, std::int64_t right) {
  if (!kept_) return;
  const std::int64_t first = ChunkOf(y * bitmap_.width + left);
  const std::int64_t last = ChunkOf(y * bitmap_.width + right - 1);
  std::memset(marks_.data() + first, kDrawn, static_cast<std::size_t>(last - first + 1));
  written_ = true;
}

void FrameRecord::Wrote(const Box& box) {
  if (!kept_) return;
  if (box.left == 0 && box.right == bitmap_.width) {
    // Whole rows: one run of pixels.
    WroteRow(box.top, 0, bitmap_.width * (box.bottom - box.top));
  } else {
    for (std::int64_t y = box.top; y < box.bottom; ++y) WroteRow(y, box.left, box.right);
  }
}

template <typename Run>
void FrameRecord::ForEachRun(std::int64_t begin, std::int64_t end, std::uint8_t bits, Run run) {
  const std::uint8_t* m = marks_.data();
  std::int64_t c = begin;
  while (c < end) {
    // Past the marks without those bits eight at a time: a frame leaves
    // most of them so.
    for (std::uint64_t w; c + 8 <= end; c += 8) {
      std::memcpy(&w, m + c, sizeof w);
      if ((w & kEightOf(bits)) != 0) break;
    }
    while (c < end && (m[c] & bits) == 0) ++c;
    if (c == end) return;
    std::int64_t e = c + 1;
    while (e < end && (m[e] & bits) != 0) ++e;
    run(c, e);
    c = e;
  }
}

void FrameRecord::ForgetRestored(std::int64_t begin, std::int64_t end) {
  std::uint8_t* m = marks_.data();
  std::int64_t c = begin;
  for (std::uint64_t w; c + 8 <= end; c += 8) {
    std::memcpy(&w, m + c, sizeof w);
    w &= kEightOf(kDrawn);
    std::memcpy(m + c, &w, sizeof w);
  }
  for (; c < end; ++c) m[c] &= kDrawn;
}

bool FrameRecord::FillWhole(const Box& box, std::uint32_t pixel) {
  if (!kept_ || box.left != 0 || box.top != 0 || box.right != bitmap_.width ||
      box.bottom != bitmap_.height) {
    return false;
  }
  if (!uniform_ || pixel_ != pixel) {
    FillPixels(bitmap_.pixels, pixelCount_, pixel);
    std::memset(marks_.data(), kClean, marks_.size());
    uniform_ = true;
    pixel_ = pixel;
    written_ = true;
    copiedTo_ = nullptr;  // the marks no longer tell what differs from it
    return true;
  }
  ForEachRun(
      0, static_cast<std::int64_t>(marks_.size()), kDrawn, [&](std::int64_t c, std::int64_t e) {
        const std::int64_t from = c * kChunkPixels;
        FillPixels(bitmap_.pixels + from, std::min(e * kChunkPixels, pixelCount_) - from, pixel);
        std::memset(marks_.data() + c, kRestored, static_cast<std::size_t>(e - c));
        written_ = true;
      });
  return true;
}

// The chunks holding the source rows of the box, cut into rows and to the
// box's columns, each part compared and copied; restored marks are
// forgotten on the way. Runs come in order, so the row only ever moves
// down; the first chunk may begin in the row above the box, and that part
// is left out.
void FrameRecord::CopyMarked(DcObject& dest, const Box& box, std::int64_t dx, std::int64_t dy) {
  ChangedCopy copy(dest, bitmap_, dx, dy);
  const std::int64_t width = bitmap_.width;
  const std::int64_t top = box.top + dy, bottom = box.bottom + dy;
  const std::int64_t left = box.left + dx, right = box.right + dx;
  std::int64_t y = top, rowStart = top * width;
  ForEachRun(ChunkOf(top * width), ChunkOf(bottom * width - 1) + 1, kDrawn | kRestored,
             [&](std::int64_t c, std::int64_t e) {
               for (std::int64_t i = c; i < e; ++i) marks_[static_cast<std::size_t>(i)] &= kDrawn;
               std::int64_t p = c * kChunkPixels;
               const std::int64_t end = std::min(e * kChunkPixels, pixelCount_);
               while (p < end) {
                 while (p >= rowStart + width) ++y, rowStart += width;
                 if (y >= bottom) return;
                 const std::int64_t from = std::max(p - rowStart, left);
                 const std::int64_t to =
                     std::min(std::min(end, rowStart + width) - rowStart, right);
                 if (from < to) copy.Copy(y - dy, from - dx, to - dx);
                 p = std::min(end, rowStart + width);
               }
             });
}

bool FrameRecord::CopyInto(DcObject& dest, const void* destHandle, const Box& box, std::int64_t dx,
                           std::int64_t dy) {
  if (!kept_) return false;
  const bool repeat = copiedTo_ == destHandle && destinationWrites_ == dest.writes &&
                      copied_.left == box.left && copied_.top == box.top &&
                      copied_.right == box.right && copied_.bottom == box.bottom && dx_ == dx &&
                      dy_ == dy && dest.target.pixels != bitmap_.pixels;
  if (repeat && !written_) return true;
  if (repeat) {
    CopyMarked(dest, box, dx, dy);
  } else {
    CopyChangedRows(dest, box, bitmap_, dx, dy);
    ForgetRestored(ChunkOf((box.top + dy) * bitmap_.width),
                   ChunkOf((box.bottom + dy) * bitmap_.width - 1) + 1);
  }
  written_ = false;
  copiedTo_ = destHandle;
  destinationWrites_ = dest.writes;
  copied_ = box;
  dx_ = dx;
  dy_ = dy;
  return true;
}

PixelAtHand SetPixelAtHand(const void* dc, int x, int y, std::uint32_t pixel) {
  // A copy, read whole before any store.
  const AtHand at = atHand;
  if (dc != at.dc) return PixelAtHand::NotAtHand;
  if (!PixelInSurface(x, y, at.width, at.height)) return PixelAtHand::Outside;
  const std::size_t i = static_cast<std::size_t>(y) * at.width + static_cast<std::size_t>(x);
  if (at.pixels[i] != pixel) {
    at.pixels[i] = pixel;
    at.marks[i / std::size_t{kChunkPixels}] = kDrawn;
    *at.written = true;
  }
  return PixelAtHand::Set;
}

}  // namespace gfx
