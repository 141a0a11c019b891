// SPDX-License-Identifier: MIT
// BitBlt.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/clip.h"
#include "gfx/damage.h"

namespace gfx {
namespace {

// A rectangle of `width` x `height` pixels at (x, y) in one surface.
struct Area {
  std::int64_t x, y, width, height;
};

void CopyRows(const Surface& dest, const Area& to, const Surface& source, const Area& from) {
  const auto bytes = static_cast<std::size_t>(to.width) * sizeof(std::uint32_t);
  // Warning: source and destination may be the same pixels; go against the
  // direction of the shift so no row is overwritten before it is read.
  const bool upwards = dest.pixels == source.pixels && to.y > from.y;
  for (std::int64_t i = 0; i < to.height; ++i) {
    const std::int64_t row = upwards ? to.height - 1 - i : i;
    std::memmove(dest.pixels + (to.y + row) * dest.stride + to.x,
                 source.pixels + (from.y + row) * source.stride + from.x, bytes);
  }
}

// Pixels compared at a time while looking for a difference.
constexpr std::int64_t kChunk = 16;

// The first i in [0, n) where a[i] != b[i], or n when the runs are equal.
std::int64_t FirstDifference(const std::uint32_t* a, const std::uint32_t* b, std::int64_t n) {
  std::int64_t i = 0;
  while (i + kChunk <= n && std::memcmp(a + i, b + i, kChunk * sizeof(std::uint32_t)) == 0) {
    i += kChunk;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The last i in [0, n) where a[i] != b[i]; requires that one exists.
std::int64_t LastDifference(const std::uint32_t* a, const std::uint32_t* b, std::int64_t n) {
  std::int64_t end = n;
  while (end >= kChunk &&
         std::memcmp(a + end - kChunk, b + end - kChunk, kChunk * sizeof(std::uint32_t)) == 0) {
    end -= kChunk;
  }
  while (a[end - 1] == b[end - 1]) --end;
  return end - 1;
}

// The damage rule of a copy into a surface context: each part of a row is
// compared with its source as it is copied; a part that already holds the
// source is left unwritten, and of one that does not only the pixels from
// its first to its last difference are written. The damage added is the
// bounding box of those, so copying what is already there adds none.
class ChangedCopy {
 public:
  ChangedCopy(DcObject& destContext, const Area& to, const Surface& source, const Area& from)
      : destContext_(destContext),
        to_(to),
        source_(source),
        from_(from),
        left_(to.width),
        top_(to.height) {}
  ~ChangedCopy() {
    AddDamage(destContext_, to_.x + left_, to_.y + top_, to_.x + right_, to_.y + bottom_);
  }
  // Before each part, asks for the same columns two rows down: the parts of
  // a record's chunks jump from row to row, too far for the processor to
  // guess, and a 50 ms tick finds both surfaces out of the cache.
  void PrefetchBelow() { prefetch_ = true; }
  // Columns [start, end) of the area's row `row`.
  void Copy(std::int64_t row, std::int64_t start, std::int64_t end) {
    const Surface& dest = destContext_.target;
    std::uint32_t* out = dest.pixels + (to_.y + row) * dest.stride + to_.x + start;
    const std::uint32_t* in = source_.pixels + (from_.y + row) * source_.stride + from_.x + start;
    const std::int64_t n = end - start;
    if (prefetch_) {
      const std::int64_t rows = std::min<std::int64_t>(2, to_.height - 1 - row);
      for (std::int64_t i = 0; i < n && rows > 0; i += kChunkPixels) {
        __builtin_prefetch(out + rows * dest.stride + i, 1);
        __builtin_prefetch(in + rows * source_.stride + i, 0);
      }
    }
    if (std::memcmp(out, in, static_cast<std::size_t>(n) * sizeof(std::uint32_t)) == 0) return;
    const std::int64_t first = FirstDifference(out, in, n);
    const std::int64_t last = LastDifference(out, in, n);
    std::memmove(out + first, in + first,
                 static_cast<std::size_t>(last - first + 1) * sizeof(std::uint32_t));
    left_ = std::min(left_, start + first), right_ = std::max(right_, start + last + 1);
    top_ = std::min(top_, row), bottom_ = std::max(bottom_, row + 1);
  }

 private:
  DcObject& destContext_;
  const Area& to_;
  const Surface& source_;
  const Area& from_;
  bool prefetch_ = false;
  // The box of what was written, in the area's coordinates; empty at first.
  std::int64_t left_, right_ = 0, top_, bottom_ = 0;
};

// Every row of the area, compared and copied whole.
void CopyChangedRows(DcObject& destContext, const Area& to, const Surface& source,
                     const Area& from) {
  ChangedCopy copy(destContext, to, source, from);
  // Warning: source and destination may be the same pixels; go against the
  // direction of the shift so no row is overwritten before it is read.
  const bool upwards = destContext.target.pixels == source.pixels && to.y > from.y;
  for (std::int64_t i = 0; i < to.height; ++i)
    copy.Copy(upwards ? to.height - 1 - i : i, 0, to.width);
}

// Of the area, only the parts of the source's chunks that the record marks.
void CopyMarkedChunks(DcObject& destContext, const Area& to, Record& record, const Surface& source,
                      const Area& from, std::int64_t firstChunk, std::int64_t endChunk) {
  ChangedCopy copy(destContext, to, source, from);
  copy.PrefetchBelow();
  const std::int64_t width = record.width;
  // The source row holding the chunks' pixels, and where it starts: runs
  // come in order, so the row only ever moves down. The first chunk may
  // begin in the row above the area; that part is left out.
  std::int64_t y = from.y, rowStart = from.y * width;
  record.ForEachRun(firstChunk, endChunk, kDrawn | kRestored, [&](std::int64_t c, std::int64_t e) {
    std::int64_t p = c * kChunkPixels;
    const std::int64_t pEnd = std::min(e * kChunkPixels, record.pixelCount);
    while (p < pEnd) {
      while (p >= rowStart + width) ++y, rowStart += width;
      if (y >= from.y + to.height) return;
      const std::int64_t left = std::max(p - rowStart, from.x);
      const std::int64_t right =
          std::min(std::min(pEnd, rowStart + width) - rowStart, from.x + to.width);
      if (left < right) copy.Copy(y - from.y, left - from.x, right - from.x);
      p = std::min(pEnd, rowStart + width);
    }
  });
}

// Of the 16 pixels at a and at b, those that differ: bit i for pixel i.
[[gnu::always_inline]] inline unsigned DifferingPixels(const std::uint32_t* a,
                                                       const std::uint32_t* b) {
  static_assert(kChunkPixels == 16, "one bit per pixel of a chunk");
#if defined(__SSE2__)
  const auto* va = reinterpret_cast<const __m128i*>(a);
  const auto* vb = reinterpret_cast<const __m128i*>(b);
  const __m128i same0 = _mm_cmpeq_epi32(_mm_loadu_si128(va), _mm_loadu_si128(vb));
  const __m128i same1 = _mm_cmpeq_epi32(_mm_loadu_si128(va + 1), _mm_loadu_si128(vb + 1));
  const __m128i same2 = _mm_cmpeq_epi32(_mm_loadu_si128(va + 2), _mm_loadu_si128(vb + 2));
  const __m128i same3 = _mm_cmpeq_epi32(_mm_loadu_si128(va + 3), _mm_loadu_si128(vb + 3));
  // Narrowed to one byte per pixel: all ones where equal.
  const __m128i bytes =
      _mm_packs_epi16(_mm_packs_epi32(same0, same1), _mm_packs_epi32(same2, same3));
  return ~static_cast<unsigned>(_mm_movemask_epi8(bytes)) & 0xFFFFu;
#else
  unsigned differing = 0;
  for (int i = 0; i < 16; ++i) differing |= unsigned{a[i] != b[i]} << i;
  return differing;
#endif
}

// The repeated copy of whole rows of a bitmap whose rows are whole chunks,
// into other pixels: each marked chunk lies in one row of the area, so it is
// compared in one pass and, where it differs, copied whole (its equal pixels
// are rewritten with what they hold). The damage is the bounding box of the
// pixels that differed, as for ChangedCopy. The restored marks are forgotten
// on the way.
void CopyMarkedRowChunks(DcObject& destContext, const Area& to, Record& record,
                         const Surface& source, std::int64_t firstChunk, std::int64_t endChunk) {
  const Surface& dest = destContext.target;
  const std::int64_t perRow = record.width / kChunkPixels;
  const std::int64_t inAhead = 2 * record.width, outAhead = 2 * dest.stride;
  // The area's row of the chunks at hand, the chunk that ends it, and where
  // chunk c goes: out + c * kChunkPixels.
  std::int64_t row = 0, rowEnd = firstChunk + perRow;
  std::uint32_t* out = dest.pixels + to.y * dest.stride + to.x - firstChunk * kChunkPixels;
  // The box of what changed, in the area's coordinates; empty at first.
  std::int64_t left = to.width, right = 0, top = to.height, bottom = 0;
  auto copy = [&](std::int64_t c) __attribute__((always_inline)) {
    while (c >= rowEnd) {
      ++row, rowEnd += perRow;
      out += dest.stride - record.width;
    }
    const std::uint32_t* from = source.pixels + c * kChunkPixels;
    std::uint32_t* into = out + c * kChunkPixels;
    // The same columns two rows down are likely chunks to come; a 50 ms
    // tick finds both surfaces out of the cache.
    if (row + 2 < to.height) {
      __builtin_prefetch(from + inAhead, 0);
      __builtin_prefetch(into + outAhead, 1);
      __builtin_prefetch(into + outAhead + kChunkPixels - 1, 1);
    }
    const unsigned differing = DifferingPixels(into, from);
    if (differing == 0) return;
    std::memcpy(into, from, kChunkPixels * sizeof(std::uint32_t));
    const std::int64_t column = (c - (rowEnd - perRow)) * kChunkPixels;
    left = std::min<std::int64_t>(left, column + __builtin_ctz(differing));
    right = std::max<std::int64_t>(right, column + 32 - __builtin_clz(differing));
    top = std::min(top, row), bottom = row + 1;
  };
  std::uint8_t* const m = record.marks.data();
  const std::uint64_t markedInEight = (kDrawn | kRestored) * std::uint64_t{0x0101010101010101u};
  const std::uint64_t restoredInEight = kRestored * std::uint64_t{0x0101010101010101u};
  // Eight marks at a time, one bit set in `marked` for each marked chunk
  // (a mark has one bit at most); the restored ones are then forgotten.
  auto copyEight = [&](std::int64_t at, std::uint64_t w) __attribute__((always_inline)) {
    for (std::uint64_t marked = w & markedInEight; marked != 0; marked &= marked - 1) {
      copy(at + __builtin_ctzll(marked) / 8);
    }
    if ((w & restoredInEight) == 0) return;
    w &= ~restoredInEight;
    std::memcpy(m + at, &w, sizeof w);
  };
  std::int64_t c = firstChunk;
  // Past unmarked chunks 32 at a time, the way a frame's few marked rows
  // leave most of them.
  for (; c + 32 <= endChunk; c += 32) {
    std::uint64_t w[4];
    std::memcpy(w, m + c, sizeof w);
    if (((w[0] | w[1] | w[2] | w[3]) & markedInEight) == 0) continue;
    for (int i = 0; i < 4; ++i) {
      if ((w[i] & markedInEight) != 0) copyEight(c + 8 * i, w[i]);
    }
  }
  for (; c + 8 <= endChunk; c += 8) {
    std::uint64_t w;
    std::memcpy(&w, m + c, sizeof w);
    if ((w & markedInEight) != 0) copyEight(c, w);
  }
  for (; c < endChunk; ++c) {
    if ((m[c] & (kDrawn | kRestored)) != 0) copy(c);
    m[c] &= kDrawn;
  }
  AddDamage(destContext, to.x + left, to.y + top, to.x + right, to.y + bottom);
}

// A copy from a memory context into a surface context (a window's pixels).
// When it repeats the source's last copy (same destination and box) and
// nothing else wrote the destination since, only what the source's record
// marks may differ, and when nothing was written, nothing does: the marked
// chunks are compared one by one where the area is whole rows of whole
// chunks (as a window's copy of its frame is), else cut into rows. Either
// way the copy is remembered for the next one.
void CopyIntoSurface(DcObject& destContext, const void* destHandle, const Area& to,
                     DcObject& sourceContext, const void* sourceHandle, const Area& from,
                     const Box& box) {
  Record& record = sourceContext.record;
  const std::int64_t dx = from.x - to.x, dy = from.y - to.y;
  const bool repeat = record.kept && record.copiedTo == destHandle &&
                      record.destinationWrites == destContext.writes &&
                      record.copied.left == box.left && record.copied.top == box.top &&
                      record.copied.right == box.right && record.copied.bottom == box.bottom &&
                      record.dx == dx && record.dy == dy;
  if (repeat && !record.written) return;
  // The chunks holding the area's source rows.
  const std::int64_t firstChunk = Record::ChunkOf(from.y * record.width);
  const std::int64_t endChunk = Record::ChunkOf((from.y + to.height) * record.width - 1) + 1;
  const Surface& source = sourceContext.target;
  // Whole rows, each a whole number of chunks, into other pixels.
  const bool rowChunks = from.x == 0 && to.width == record.width &&
                         record.width % kChunkPixels == 0 && source.stride == record.width &&
                         destContext.target.pixels != source.pixels;
  if (repeat && rowChunks) {
    CopyMarkedRowChunks(destContext, to, record, source, firstChunk, endChunk);
  } else if (repeat) {
    CopyMarkedChunks(destContext, to, record, source, from, firstChunk, endChunk);
    record.ForgetRestored(firstChunk, endChunk);
  } else {
    CopyChangedRows(destContext, to, source, from);
    if (!record.kept) return;
    record.ForgetRestored(firstChunk, endChunk);
  }
  record.written = false;
  // SetPixel's quick path does not set the written flag (see PixelTarget).
  if (pixelTarget.dc == sourceHandle) ForgetPixelTarget();
  record.copiedTo = destHandle;
  record.destinationWrites = destContext.writes;
  record.copied = box;
  record.dx = dx;
  record.dy = dy;
}

}  // namespace
}  // namespace gfx

using namespace gfx;

// Only SRCCOPY. Pixels whose source or destination lies outside its surface
// are skipped; the rest are copied. An empty or negative size copies nothing.
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource,
                   int ySource, DWORD rop) {
  DcObject* to = LookUpDc(dest);
  DcObject* from = LookUpDc(source);
  if (to == nullptr || from == nullptr || rop != SRCCOPY) return FALSE;
  // The destination pixels whose source pixels lie in the source surface
  // too: one cut by each surface, the second seen from the destination.
  const std::int64_t dx = std::int64_t{xSource} - x, dy = std::int64_t{ySource} - y;
  Box clip = ClipToSurface({x, y, std::int64_t{x} + width, std::int64_t{y} + height}, to->target);
  clip = ClipToSurface(clip, from->target, dx, dy);
  if (clip.Empty()) return TRUE;
  const Area toArea{clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top};
  const Area fromArea{clip.left + dx, clip.top + dy, toArea.width, toArea.height};
  if (to->surfaceContext && !from->surfaceContext) {
    CopyIntoSurface(*to, dest, toArea, *from, source, fromArea, clip);
  } else if (to->surfaceContext) {
    CopyChangedRows(*to, toArea, from->target, fromArea);
  } else {
    CopyRows(to->target, toArea, from->target, fromArea);
    AddDamage(*to, clip);
  }
  return TRUE;
}
