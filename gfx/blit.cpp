// SPDX-License-Identifier: MIT
// BitBlt, and the copy into a surface context that writes only what differs.
#include <algorithm>
#include <cstring>

#include "gfx/copy.h"
#include "gfx/damage.h"

namespace gfx {
namespace {

// Pixels compared at a time while looking for a difference.
constexpr std::int64_t kCompared = 16;

// The first i in [0, n) where a[i] != b[i], or n when the runs are equal.
std::int64_t FirstDifference(const std::uint32_t* a, const std::uint32_t* b, std::int64_t n) {
  std::int64_t i = 0;
  while (i + kCompared <= n && std::memcmp(a + i, b + i, kCompared * sizeof(std::uint32_t)) == 0) {
    i += kCompared;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The last i in [0, n) where a[i] != b[i]; requires that one exists.
std::int64_t LastDifference(const std::uint32_t* a, const std::uint32_t* b, std::int64_t n) {
  std::int64_t end = n;
  while (end >= kCompared && std::memcmp(a + end - kCompared, b + end - kCompared,
                                         kCompared * sizeof(std::uint32_t)) == 0) {
    end -= kCompared;
  }
  while (a[end - 1] == b[end - 1]) --end;
  return end - 1;
}

// Warning: source and destination may be the same pixels; rows go against
// the direction of the shift so that none is overwritten before it is read.
template <typename CopyRow>
void ForEachRow(const Box& box, bool upwards, CopyRow copyRow) {
  for (std::int64_t i = 0; i < box.bottom - box.top; ++i) {
    copyRow(upwards ? box.bottom - 1 - i : box.top + i);
  }
}

// Into a memory context: every row of the box, copied whole.
void CopyRows(const Surface& dest, const Box& box, const Surface& source, std::int64_t dx,
              std::int64_t dy) {
  const auto bytes = static_cast<std::size_t>(box.right - box.left) * sizeof(std::uint32_t);
  ForEachRow(box, dest.pixels == source.pixels && dy < 0, [&](std::int64_t y) {
    std::memmove(dest.pixels + y * dest.stride + box.left,
                 source.pixels + (y + dy) * source.stride + box.left + dx, bytes);
  });
}

}  // namespace

ChangedCopy::~ChangedCopy() {
  if (!changed_.Empty()) AddDamage(dest_, changed_);
}

void ChangedCopy::Copy(std::int64_t y, std::int64_t left, std::int64_t right) {
  const Surface& dest = dest_.target;
  std::uint32_t* out = dest.pixels + y * dest.stride + left;
  const std::uint32_t* in = source_.pixels + (y + dy_) * source_.stride + left + dx_;
  const std::int64_t n = right - left;
  if (std::memcmp(out, in, static_cast<std::size_t>(n) * sizeof(std::uint32_t)) == 0) return;
  const std::int64_t first = FirstDifference(out, in, n);
  const std::int64_t last = LastDifference(out, in, n);
  std::memmove(out + first, in + first,
               static_cast<std::size_t>(last - first + 1) * sizeof(std::uint32_t));
  changed_ = {std::min(changed_.left, left + first), std::min(changed_.top, y),
              std::max(changed_.right, left + last + 1), std::max(changed_.bottom, y + 1)};
}

void CopyChangedRows(DcObject& dest, const Box& box, const Surface& source, std::int64_t dx,
                     std::int64_t dy) {
  ChangedCopy copy(dest, source, dx, dy);
  ForEachRow(box, dest.target.pixels == source.pixels && dy < 0,
             [&](std::int64_t y) { copy.Copy(y, box.left, box.right); });
}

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
  if (to->surfaceContext) {
    // A memory context's record may know that most of the box is as the
    // last copy left it.
    if (!from->surfaceContext && from->record.CopyInto(*to, dest, clip, dx, dy)) return TRUE;
    CopyChangedRows(*to, clip, from->target, dx, dy);
  } else {
    CopyRows(to->target, clip, from->target, dx, dy);
    AddDamage(*to, clip);
  }
  return TRUE;
}
