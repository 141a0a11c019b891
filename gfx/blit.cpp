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

// CopyRows for a surface context, with its damage rule: each row is
// compared with its source as it is copied; a row that already holds the
// source is left unwritten, and of a row that does not only the part from
// its first to its last differing pixel is written. The damage added is the
// bounding box of those parts, so copying what is already there adds none.
// `columns(row)` gives the part of each row, in columns of the area, that
// may differ: [0, to.width) unless the source's record knows better.
template <typename Columns>
void CopyChangedRows(DcObject& destContext, const Area& to, const Surface& source, const Area& from,
                     Columns columns) {
  const Surface& dest = destContext.target;
  const bool upwards = dest.pixels == source.pixels && to.y > from.y;
  std::int64_t left = to.width, right = 0, top = to.height, bottom = 0;
  for (std::int64_t i = 0; i < to.height; ++i) {
    const std::int64_t row = upwards ? to.height - 1 - i : i;
    const auto [start, end] = columns(row);
    if (start >= end) continue;
    std::uint32_t* out = dest.pixels + (to.y + row) * dest.stride + to.x + start;
    const std::uint32_t* in = source.pixels + (from.y + row) * source.stride + from.x + start;
    const std::int64_t n = end - start;
    if (std::memcmp(out, in, static_cast<std::size_t>(n) * sizeof(std::uint32_t)) == 0) continue;
    const std::int64_t first = FirstDifference(out, in, n);
    const std::int64_t last = LastDifference(out, in, n);
    std::memmove(out + first, in + first,
                 static_cast<std::size_t>(last - first + 1) * sizeof(std::uint32_t));
    left = std::min(left, start + first), right = std::max(right, start + last + 1);
    top = std::min(top, row), bottom = std::max(bottom, row + 1);
  }
  AddDamage(destContext, to.x + left, to.y + top, to.x + right, to.y + bottom);
}

struct Columns {
  std::int64_t start, end;
};

// A copy from a memory context into a surface context (a window's pixels).
// When it repeats the source's last copy (same destination and box) and
// nothing else wrote the destination since, only what the source's record
// holds as written since may differ, and when nothing was, nothing does.
// Either way the copy is remembered for the next one.
void CopyIntoSurface(DcObject& destContext, const void* destHandle, const Area& to,
                     DcObject& sourceContext, const Area& from, const Box& box) {
  Record& record = sourceContext.record;
  const std::int64_t dx = from.x - to.x, dy = from.y - to.y;
  const bool repeat = record.kept && record.copiedTo == destHandle &&
                      record.destinationWrites == destContext.writes &&
                      record.copied.left == box.left && record.copied.top == box.top &&
                      record.copied.right == box.right && record.copied.bottom == box.bottom &&
                      record.dx == dx && record.dy == dy;
  if (!repeat) {
    CopyChangedRows(destContext, to, sourceContext.target, from, [&to](std::int64_t) {
      return Columns{0, to.width};
    });
  } else if (record.written == 0) {
    return;
  } else {
    // Row `row` of the area is source row from.y + row; the record's
    // columns are the source's.
    const RowSpans& drawn = record.drawn;
    const RowSpans& restored = record.restored;
    CopyChangedRows(destContext, to, sourceContext.target, from, [&](std::int64_t row) {
      const std::int64_t y = from.y + row;
      const std::int64_t start = std::min(drawn.left[y], restored.left[y]) - from.x;
      const std::int64_t end = std::max(drawn.right[y], restored.right[y]) - from.x;
      return Columns{std::max<std::int64_t>(start, 0), std::min(end, to.width)};
    });
  }
  if (!record.kept) return;
  record.restored.Clear();
  record.written = 0;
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
    CopyIntoSurface(*to, dest, toArea, *from, fromArea, clip);
  } else if (to->surfaceContext) {
    CopyChangedRows(*to, toArea, from->target, fromArea, [&toArea](std::int64_t) {
      return Columns{0, toArea.width};
    });
  } else {
    CopyRows(to->target, toArea, from->target, fromArea);
    AddDamage(*to, clip);
  }
  return TRUE;
}
