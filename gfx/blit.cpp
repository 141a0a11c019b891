// BitBlt.
#include <cstring>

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
void CopyMarkedChunks(DcObject& destContext, const Area& to, const Record& record,
                      const Surface& source, const Area& from, std::int64_t firstChunk,
                      std::int64_t endChunk) {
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

// A copy from a memory context into a surface context (a window's pixels).
// When it repeats the source's last copy (same destination and box) and
// nothing else wrote the destination since, only what the source's record
// marks may differ, and when nothing was written, nothing does. Either way
// the copy is remembered for the next one.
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
  if (repeat && record.written == 0) return;
  // The chunks holding the area's source rows.
  const std::int64_t firstChunk = Record::ChunkOf(from.y * record.width);
  const std::int64_t endChunk = Record::ChunkOf((from.y + to.height) * record.width - 1) + 1;
  if (repeat) {
    CopyMarkedChunks(destContext, to, record, sourceContext.target, from, firstChunk, endChunk);
  } else {
    CopyChangedRows(destContext, to, sourceContext.target, from);
  }
  if (!record.kept) return;
  record.ForgetRestored(firstChunk, endChunk);
  record.written = 0;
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
